// The count of a shared directory under load, through two mounts of one volume. Each wave is
// a burst of copies through one mount and then one through the other, started once the first
// burst's copies have recorded their launches: the first burst takes the count from 1 to -10 or
// below, its text growing by two bytes, while the other mount last looked at it as "1\n" (a look
// such as an operator's on that host, taken just before). A mount that serves a file's size or
// name from what it learnt within the last second then gives the second burst "-1" for "-10" or
// less, and units are lost for good. After each run every unit is accounted for, no run stalls,
// and every copy that stopped said why. Skipped unless LAUNCH_LIMITER_SHARED_MOUNTS names the two
// mounts (scripts/shared-directory-tests); LAUNCH_LIMITER_SHARED_LOAD ("RUNS MIXED_RUNS WAVES")
// sets its size, bench/shared-load its heavy form.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/finished_run.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/shared_mounts.hpp"

namespace {

using namespace test_support;

// One copy outstanding between waves, the one that holds the main lock: the count stands at 1
// and no copy but that one reads it, through the mount the first burst then goes through.
constexpr int kLimit = 2;
// Copies in each burst of a wave: enough to take the count from 1 to -10 or below even when a
// few of them have ended meanwhile.
constexpr int kBurst = 16;
// A run stalls when no copy ends for this long while more than kLimit - 1 copies remain. A
// hand-over across the mounts takes seconds at worst on a loaded machine, under an emulator too.
constexpr std::chrono::seconds kStall{60};
// A run is taken as stuck sooner when no copy has ended for this long and the count shows
// that none can (LoadRun::CountHeldAboveZero).
constexpr std::chrono::seconds kQuiet{2};
// Waiting for the whole end state once the copies have ended.
constexpr std::chrono::minutes kSettle{2};

struct LoadSize {
  int runs = 3;
  int mixedRuns = 1;
  int waves = 2;
};

LoadSize SizeFromEnvironment() {
  LoadSize size;
  if (const char* value = getenv("LAUNCH_LIMITER_SHARED_LOAD")) {
    std::istringstream words(value);
    words >> size.runs >> size.mixedRuns >> size.waves;
  }
  return size;
}

using CopyList = std::vector<std::unique_ptr<ChildProcess>>;

// A file's text with its line ends shown.
std::string Visible(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  return shown;
}

std::unique_ptr<ChildProcess> StartCopy(const SharedDirectory& directory, Host host,
                                        const FleetProgram* other) {
  return std::make_unique<ChildProcess>(FleetCopyOptions(directory.On(host), other));
}

// What one run came to.
struct RunOutcome {
  bool stalled = false;
  int lostUnits = 0;        // the count less what it should be, through either mount
  int unreportedStops = 0;  // copies that ended neither normally nor with a report
  int reportedStops = 0;
  std::string account;  // for the failure message
};

// One run: kLimit - 1 copies, then waves of two bursts of kBurst copies, each wave started once
// all but kLimit - 1 copies have ended: the first burst through the mount of the copy that holds
// the main lock, the second through the other mount once the first burst has recorded. The
// programs on host B are the fleet's in turn when one is given, else the one built here.
class LoadRun {
 public:
  LoadRun(const SharedDirectory& directory, const std::vector<FleetProgram>& fleet, int waves)
      : directory_(directory), fleet_(fleet), waves_(waves) {}

  RunOutcome Run() {
    RunOutcome outcome;
    directory_.Write(kHostA, "cnt.dat", std::to_string(kLimit) + "\n");
    for (int i = 0; i < kLimit - 1; ++i) Start(i % 2 ? kHostB : kHostA);
    for (int wave = 0; wave <= waves_; ++wave) {
      const std::optional<Host> holder = Settle();
      if (!holder) {
        outcome.stalled = true;
        break;
      }
      if (wave == waves_) break;
      // The other host's look at the count, as it stands before the wave.
      directory_.Read(OtherHost(*holder), "cur.dat");
      for (int i = 0; i < kBurst; ++i) Start(*holder);
      if (!AllRecorded(kStall)) {
        outcome.stalled = true;
        break;
      }
      for (int i = 0; i < kBurst; ++i) Start(OtherHost(*holder));
    }
    Account(outcome);
    return outcome;
  }

 private:
  int Started() const { return static_cast<int>(copies_.size()); }
  int Ended() {
    int ended = 0;
    for (const auto& copy : copies_) ended += copy->Running() ? 0 : 1;
    return ended;
  }
  void Start(Host host) {
    const FleetProgram* other =
        host == kHostB && !fleet_.empty() ? &fleet_[onB_++ % fleet_.size()] : nullptr;
    hosts_.push_back(host);
    programs_.push_back(other ? other->processor : "x86-64");
    copies_.push_back(StartCopy(directory_, host, other));
  }

  // Polls until all but kLimit - 1 copies have ended and one of those left holds the main lock
  // (its last line an M3); its host, or nothing when no copy ends for kStall first, or when the
  // count shows at once that none can (CountHeldAboveZero).
  std::optional<Host> Settle() {
    auto progress = std::chrono::steady_clock::now();
    int ended = Ended();
    for (;;) {
      const int now = Ended();
      if (now > ended) progress = std::chrono::steady_clock::now();
      ended = now;
      if (Started() - ended <= kLimit - 1) {
        for (std::size_t i = 0; i < copies_.size(); ++i) {
          if (!copies_[i]->Running()) continue;
          const std::string output = copies_[i]->Output();
          const auto last = output.rfind('\n', output.size() - 2);
          if (output.ends_with("\n") && last != std::string::npos &&
              output.compare(last + 1, kHoldingText.size(), kHoldingText) == 0) {
            return hosts_[i];
          }
        }
      }
      const auto quiet = std::chrono::steady_clock::now() - progress;
      if (quiet > kStall || (quiet > kQuiet && CountHeldAboveZero())) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling interval only
    }
  }

  bool EveryRunningCopyRecorded() {
    for (const auto& copy : copies_) {
      if (copy->Running() && copy->Output().find(kRecordingText) == std::string::npos) {
        return false;
      }
    }
    return true;
  }

  // Polls until every copy still running has printed its recording line; false when one has not
  // by the deadline.
  bool AllRecorded(std::chrono::steady_clock::duration deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!EveryRunningCopyRecorded()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
    }
    return true;
  }

  // Whether the count stands above 0, through either mount, while more than kLimit copies run
  // that have all recorded their launches. Then it can never fall to 0, since only the copy
  // that holds the main lock changes it, once it reads 0 or less: the run is stuck, and units
  // were lost. Whatever the timing, a count kept right is at most 0 then: more than kLimit units
  // are out, and at most one of them, the holder's, is given back before its copy ends.
  bool CountHeldAboveZero() {
    if (!EveryRunningCopyRecorded()) return false;
    bool above = false;
    for (const Host host : {kHostA, kHostB}) {
      const auto text = directory_.Read(host, "cur.dat");
      int count = 0;
      above = above || (text && std::istringstream(*text) >> count && count > 0);
    }
    return above && Started() - Ended() > kLimit;
  }

  // Units recorded and not given back: a copy gives its unit back before it writes M4.
  int Outstanding() {
    int outstanding = 0;
    for (const auto& copy : copies_) {
      const std::string output = copy->Output();
      const bool recorded = output.find(kRecordingText) != std::string::npos;
      const bool returned = output.find(kLimitText) != std::string::npos;
      outstanding += recorded && !returned ? 1 : 0;
    }
    return outstanding;
  }

  // The whole end state: every copy still running has recorded its launch (or the run stalled
  // with one that never did, which the count then shows), and the count is read through both
  // mounts.
  void Account(RunOutcome& outcome) {
    AllRecorded(kSettle);
    const int expected = kLimit - Outstanding();
    std::ostringstream account;
    account << Started() << " copies, " << Ended() << " ended, " << Outstanding()
            << " units outstanding, count expected " << expected;
    for (const Host host : {kHostA, kHostB}) {
      const auto text = directory_.Read(host, "cur.dat");
      account << "; cur.dat through " << (host == kHostA ? "A" : "B") << ": "
              << (text ? Visible(*text) : "(unreadable)");
      int count = 0;
      if (text && std::istringstream(*text) >> count && count != expected) {
        outcome.lostUnits = std::max(outcome.lostUnits, std::abs(count - expected));
      } else if (!text) {
        outcome.lostUnits = std::max(outcome.lostUnits, 1);
      }
    }
    for (const char* lock : {"cur.mutex", "base.mutex"}) {
      account << "; " << lock << " through A/B: " << directory_.Exists(kHostA, lock) << "/"
              << directory_.Exists(kHostB, lock);
    }
    const Pattern report("Runtime error \\d+ at \\$[0-9A-F]{8}\n");
    for (std::size_t i = 0; i < copies_.size(); ++i) {
      auto& copy = *copies_[i];
      if (copy.Running()) continue;
      const auto ending = copy.Wait(kSettle);
      const std::string output = copy.Output();
      if (ending && ending->exited && ending->exitStatus == 0 && ParseFinishedRun(output)) {
        continue;
      }
      const auto found = report.Search(output);
      ++(found ? outcome.reportedStops : outcome.unreportedStops);
      account << "\n  copy " << i << " (" << programs_[i] << ", host "
              << (hosts_[i] == kHostA ? "A" : "B") << ") stopped "
              << (found ? "with " + (*found)[0] : std::string("without a report")) << "  status "
              << (ending && ending->exited ? ending->exitStatus : -1) << ", signal "
              << (ending ? ending->signal : 0);
    }
    outcome.account = account.str();
  }

  const SharedDirectory& directory_;
  const std::vector<FleetProgram>& fleet_;
  const int waves_;
  std::size_t onB_ = 0;
  std::vector<Host> hosts_;
  std::vector<std::string> programs_;
  // Killed and reaped when the run goes, before its directory is removed.
  CopyList copies_;
};

class SharedLoadTest : public SharedMountsTest {
 protected:
  // Runs `runs` loads, each in a fresh directory, and fails on any stall, lost unit or copy
  // that stopped without a report; every run's account is printed either way.
  void ExpectLoadsToKeepTheCount(int runs, int waves, const std::vector<FleetProgram>& fleet) {
    int stalled = 0, lost = 0, unreported = 0, reported = 0;
    std::string failures;
    for (int run = 1; run <= runs; ++run) {
      const SharedDirectory directory(mounts_);
      ASSERT_FALSE(HasFailure());
      const RunOutcome outcome = LoadRun(directory, fleet, waves).Run();
      stalled += outcome.stalled ? 1 : 0;
      lost += outcome.lostUnits > 0 ? 1 : 0;
      unreported += outcome.unreportedStops > 0 ? 1 : 0;
      reported += outcome.reportedStops;
      const std::string line =
          "run " + std::to_string(run) + (outcome.stalled ? " stalled" : "") +
          (outcome.lostUnits ? " lost " + std::to_string(outcome.lostUnits) + " units" : "") +
          ": " + outcome.account + "\n";
      std::cout << "load on " << SharedEngine() << ", " << line << std::flush;
      if (outcome.stalled || outcome.lostUnits || outcome.unreportedStops) failures += line;
    }
    std::cout << "load on " << SharedEngine() << ": " << runs << " runs, " << stalled
              << " stalled, " << lost << " with lost units, " << unreported
              << " with a copy stopped without a report, " << reported
              << " copies stopped with a report\n";
    EXPECT_EQ(failures, "") << "on " << SharedEngine();
  }
};

TEST_F(SharedLoadTest, ManyCopiesThroughBothMountsKeepTheCount) {
  const LoadSize size = SizeFromEnvironment();
  ExpectLoadsToKeepTheCount(size.runs, size.waves, {});
}

// The same with a mixed fleet: the x86-64 program on host A, the fleet's programs in turn on B.
TEST_F(SharedLoadTest, ManyCopiesOfAMixedFleetKeepTheCount) {
  const auto fleet = SharedFleet();
  if (const std::string why = WhyNoFleet(fleet); !why.empty()) GTEST_SKIP() << why;
  const LoadSize size = SizeFromEnvironment();
  ExpectLoadsToKeepTheCount(size.mixedRuns, size.waves, *fleet);
}

}  // namespace
