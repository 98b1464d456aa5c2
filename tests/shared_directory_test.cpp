// Copies on two hosts in one directory of a shared network file system, each host standing as
// one mount of the same volume. Every case runs in a fresh subdirectory of the volume; copies
// alternate between the mounts, and the files are checked through the mount the last copy did
// not use. Skipped unless LAUNCH_LIMITER_SHARED_MOUNTS names the two mounts
// (scripts/shared-directory-tests sets up a volume and runs these tests).

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/copy_watch.hpp"
#include "tests/support/finished_run.hpp"
#include "tests/support/four_copies.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/shared_mounts.hpp"

namespace {

using namespace test_support;

// Every file operation crosses FUSE and a network connection, and waiting copies keep every
// processor busy: a step may take long.
constexpr std::chrono::minutes kSharedWait{5};
// A window in which something must not happen; a copy on the other mount needs more time than
// a local one to do it if it were going to.
constexpr std::chrono::seconds kSharedQuiet{3};

using CopyList = std::vector<std::shared_ptr<ChildProcess>>;

std::string HostName(Host host) {
  return host == kHostA ? "host A" : "host B";
}

// A copy of the program built here, or of one built for another processor (under its emulator
// where it needs one), watched with its origin from its start.
std::shared_ptr<ChildProcess> StartCopy(const SharedDirectory& directory, CopyWatch& watch,
                                        Host host, const FleetProgram* other = nullptr) {
  CopyOrigin origin = ProgramUnderTestOrigin(HostName(host) + ", " + directory.On(host));
  if (other != nullptr) {
    origin.processor = other->processor;
    origin.emulator = other->emulator;
    origin.program = other->program;
  }
  const ChildOptions options = FleetCopyOptions(directory.On(host), other);
  return watch.Add(std::make_shared<ChildProcess>(options), origin);
}

// Polls until the file holds exactly `content` read through the given mount; fails at once when
// a watched copy stops.
testing::AssertionResult WaitForContent(const SharedDirectory& directory, CopyWatch& watch,
                                        Host host, const std::string& name,
                                        const std::string& content) {
  std::optional<std::string> read;
  auto seen = watch.Until(
      [&] {
        read = directory.Read(host, name);
        return read == content;
      },
      kSharedWait);
  if (!seen)
    seen << "\n" << name << " through " << HostName(host) << ": " << read.value_or("(none)");
  return seen;
}

// Takes a lock file through one mount as a copy would, repeating the create at once while the
// file exists; fails at once when a watched copy stops, and on any other error of the create.
testing::AssertionResult TakeLock(const SharedDirectory& directory, CopyWatch& watch, Host host,
                                  const std::string& name) {
  int error = EEXIST;
  auto taken = watch.Until(
      [&] {
        error = directory.TryLock(host, name);
        return error != EEXIST;
      },
      kSharedWait, {}, std::chrono::milliseconds(0));
  if (taken && error != 0) {
    return testing::AssertionFailure()
           << "the create of " << name << " through " << HostName(host) << ": " << strerror(error);
  }
  if (!taken) taken << "\nwaiting to take " << name << " through " << HostName(host);
  return taken;
}

class SharedDirectoryTest : public SharedMountsTest {
 protected:
  void SetUp() override {
    SharedMountsTest::SetUp();
    if (IsSkipped()) return;
    directory_ = std::make_unique<SharedDirectory>(mounts_);
    ASSERT_FALSE(HasFailure());
  }

  const SharedDirectory& directory() const { return *directory_; }
  CopyWatch& watch() { return watch_; }

  std::shared_ptr<ChildProcess> StartCopyOn(Host host, const FleetProgram* other = nullptr) {
    return StartCopy(*directory_, watch_, host, other);
  }

  // Rewrites "cur.dat" through one mount under the counter lock, as a copy would.
  void SetCount(Host host, int count) {
    ASSERT_TRUE(TakeLock(directory(), watch_, host, "cur.mutex"));
    directory().Write(host, "cur.dat", std::to_string(count) + "\n");
    directory().Remove(host, "cur.mutex");
  }

 private:
  // Outlives the copies a test starts: they are killed before the directory is removed.
  std::unique_ptr<SharedDirectory> directory_;
  CopyWatch watch_;
};

// The end of a long output, for a failure message.
std::string LastLines(const std::string& output) {
  return output.size() <= 400 ? output : output.substr(output.size() - 400);
}

// Copy number i on host A for an even i, else on B.
using CopyStarter = std::function<std::shared_ptr<ChildProcess>(int copy)>;
CopyStarter Alternating(const SharedDirectory& directory, CopyWatch& watch) {
  return [&directory, &watch](int copy) {
    return StartCopy(directory, watch, copy % 2 ? kHostB : kHostA);
  };
}

// The four-copy example (limit 3) with the copies started by `startCopy`, which alternates
// between the hosts, A first; each count is read through the mount the last copy started did not
// use.
void ExpectFourCopiesOnAlternatingHostsToHandTheMainLockOn(const SharedDirectory& directory,
                                                           CopyWatch& watch,
                                                           const CopyStarter& startCopy) {
  directory.Write(kHostA, "cnt.dat", "3\n");
  const auto hostOf = [](int copy) { return copy % 2 ? kHostB : kHostA; };
  ExpectFourCopiesToHandTheMainLockOn(HandOverPlace{
      .startCopy = startCopy,
      .waitForCount =
          [&](int copy, const std::string& content) {
            const auto seen =
                WaitForContent(directory, watch, OtherHost(hostOf(copy)), "cur.dat", content);
            if (!seen) ADD_FAILURE() << seen.message();
            return static_cast<bool>(seen);
          },
      .readCounts =
          [&] {
            return std::vector<std::optional<std::string>>{directory.Read(kHostA, "cur.dat"),
                                                           directory.Read(kHostB, "cur.dat")};
          },
      .deadline = kSharedWait,
      .watch = &watch});
}

TEST_F(SharedDirectoryTest, FourCopiesOnAlternatingHostsHandTheMainLockOn) {
  ExpectFourCopiesOnAlternatingHostsToHandTheMainLockOn(directory(), watch(),
                                                        Alternating(directory(), watch()));
}

// Twelve copies with limit 3, alternating between the hosts (`startCopy` starts copy number i on
// host A for an even i, else on B), started in two halves with `betweenHalves` run after the
// first and `afterBoth` after the second: all but two end as on one machine, and of those two one
// holds the main lock with one program remaining while the other waits for it.
using RunStep = std::function<void(const CopyList&)>;
void ExpectManyCopiesToLoseNoUnit(const SharedDirectory& directory, CopyWatch& watch,
                                  const CopyStarter& startCopy, const RunStep& betweenHalves,
                                  const RunStep& afterBoth) {
  constexpr int kCopies = 12;
  constexpr int kLimit = 3;
  directory.Write(kHostA, "cnt.dat", std::to_string(kLimit) + "\n");
  CopyList copies;
  const auto start = [&](int count) {
    for (int i = 0; i < count; ++i) copies.push_back(startCopy(static_cast<int>(copies.size())));
  };
  start(kCopies / 2);
  betweenHalves(copies);
  if (testing::Test::HasFatalFailure()) return;
  start(kCopies - kCopies / 2);
  afterBoth(copies);
  if (testing::Test::HasFatalFailure()) return;

  // All but limit - 1 copies end; one of the rest holds the main lock with one program
  // remaining. Wait for that whole state, seen through both mounts.
  int ended = 0;
  ChildProcess* holder = nullptr;
  const auto settled = [&] {
    ended = 0;
    holder = nullptr;
    for (const auto& copy : copies) {
      if (!copy->Running()) {
        ++ended;
      } else if (copy->Output().ends_with(M3(1))) {
        holder = copy.get();
      }
    }
    return ended >= kCopies - kLimit + 1 && holder != nullptr &&
           directory.Read(kHostA, "cur.dat") == "1\n" &&
           directory.Read(kHostB, "cur.dat") == "1\n" && directory.Exists(kHostB, "base.mutex");
  };
  ASSERT_TRUE(watch.Until(settled, kSharedWait))
      << ended << " copies ended; cur.dat through A: "
      << directory.Read(kHostA, "cur.dat").value_or("(none)");
  EXPECT_EQ(ended, kCopies - kLimit + 1);

  // And it stays so: the two that are left keep waiting.
  std::this_thread::sleep_for(kSharedQuiet);  // a window in which nothing may end
  ASSERT_TRUE(watch.NoneStopped());
  int running = 0;
  for (const auto& copy : copies) {
    if (copy->Running()) {
      ++running;
      if (copy.get() != holder) {
        EXPECT_EQ(copy->Output().find(kHoldingText), std::string::npos) << watch.Diagnose(*copy);
        EXPECT_TRUE(copy->Output().ends_with(M2())) << watch.Diagnose(*copy);
      }
      continue;
    }
    EXPECT_TRUE(watch.ForEnd(*copy, kSharedWait));
    EXPECT_TRUE(ParseFinishedRun(copy->Output())) << watch.Diagnose(*copy);
  }
  EXPECT_EQ(running, kLimit - 1);
  EXPECT_TRUE(holder->Running()) << watch.Diagnose(*holder);
  EXPECT_EQ(directory.Read(kHostA, "cur.dat"), "1\n");
  EXPECT_TRUE(directory.Exists(kHostA, "base.mutex"));
}

TEST_F(SharedDirectoryTest, ManyCopiesOnAlternatingHostsLoseNoUnit) {
  ExpectManyCopiesToLoseNoUnit(
      directory(), watch(), Alternating(directory(), watch()), [](const CopyList&) {},
      [](const CopyList&) {});
}

// Polls until at least `count` of the copies have ended; fails at once when one of them stops.
testing::AssertionResult WaitForEnded(CopyWatch& watch, const CopyList& copies, int count,
                                      std::chrono::milliseconds deadline) {
  return watch.Until(
      [&] {
        int ended = 0;
        for (const auto& copy : copies) ended += copy->Running() ? 0 : 1;
        return ended >= count;
      },
      deadline);
}

// Hosts of different processors share the directory: the x86-64 program on host A, the programs
// of the other processors of the fleet in turn on host B. The count is the same text on every
// processor, and the locks are the same files.
class MixedFleetTest : public SharedDirectoryTest {
 protected:
  void SetUp() override {
    SharedDirectoryTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    const auto fleet = SharedFleet();
    if (const std::string why = WhyNoFleet(fleet); !why.empty()) GTEST_SKIP() << why;
    fleet_ = *fleet;
  }

  // Copy number i: on host A the program built here for an even i, else on host B the next
  // program of the fleet.
  std::shared_ptr<ChildProcess> StartMixedCopy(int copy) {
    if (copy % 2 == 0) return StartCopyOn(kHostA);
    return StartCopyOn(kHostB, &fleet_[(copy / 2) % fleet_.size()]);
  }

 private:
  std::vector<FleetProgram> fleet_;
};

TEST_F(MixedFleetTest, FourCopiesHandTheMainLockOnAcrossProcessors) {
  ExpectFourCopiesOnAlternatingHostsToHandTheMainLockOn(
      directory(), watch(), [&](int copy) { return StartMixedCopy(copy); });
}

TEST_F(MixedFleetTest, ManyCopiesAcrossProcessorsLoseNoUnit) {
  ExpectManyCopiesToLoseNoUnit(
      directory(), watch(), [&](int copy) { return StartMixedCopy(copy); }, [](const CopyList&) {},
      [](const CopyList&) {});
}

// The files of a brick's directory, sorted, each with its content and its GlusterFS file id.
std::string BrickFiles(const std::string& directory) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string path = entry.path();
    unsigned char id[16] = {};
    const auto size = getxattr(path.c_str(), "trusted.gfid", id, sizeof id);
    std::string hex;
    for (ssize_t i = 0; i < size; ++i)
      hex += "0123456789abcdef"[id[i] >> 4], hex += "0123456789abcdef"[id[i] & 15];
    files.push_back(entry.path().filename().string() + " " + hex + " " + ReadWholeFile(path));
  }
  std::sort(files.begin(), files.end());
  std::string listing;
  for (const auto& file : files) listing += file + "\n";
  return listing;
}

// A server of the volume lost in the middle of a run and started again: on a replicated
// GlusterFS volume one of the three bricks, killed with SIGKILL; on CephFS the only MDS. The
// second half of the copies starts while it is down, and it comes back once more copies have
// ended or (on CephFS, where every file operation waits for the MDS) after a while.
TEST_F(SharedDirectoryTest, ManyCopiesLoseNoUnitThroughALostServer) {
  if (!SharedEngineTakes("server")) {
    GTEST_SKIP() << SharedEngine() << " has no server that can be lost while the volume lives on";
  }
  bool stopped = false;
  ExpectManyCopiesToLoseNoUnit(
      directory(), watch(), Alternating(directory(), watch()),
      [&](const CopyList& copies) {
        ASSERT_TRUE(WaitForEnded(watch(), copies, 2, kSharedWait));
        ASSERT_TRUE(SharedControl("server-stop"));
        stopped = true;
      },
      [&](const CopyList& copies) {
        // A window for the run to go on without it, in which no copy may stop.
        static_cast<void>(WaitForEnded(watch(), copies, 6, kSharedQuiet));
        ASSERT_TRUE(watch().NoneStopped());
        ASSERT_TRUE(SharedControl("server-start"));
        stopped = false;
      });
  // Never left down for the tests after this one.
  if (stopped) {
    EXPECT_TRUE(SharedControl("server-start"));
  }
  if (HasFatalFailure()) return;
  ASSERT_TRUE(SharedControl("server-settled"));
  EXPECT_EQ(directory().Read(kHostA, "cur.dat"), "1\n");
  EXPECT_EQ(directory().Read(kHostB, "cur.dat"), "1\n");

  // Healed, every brick holds the same files as the others, the count the mounts read among
  // them. A file is the same when its name, content and GlusterFS file id are: a lock file
  // removed and created anew while a brick was down has a new id.
  const std::string name = std::filesystem::path(directory().On(kHostA)).filename();
  std::optional<std::string> first;
  for (const auto& brick : SharedBricks()) {
    EXPECT_EQ(ReadWholeFile(brick + "/" + name + "/cur.dat"), "1\n") << brick;
    const std::string files = BrickFiles(brick + "/" + name);
    if (!first) first = files;
    EXPECT_EQ(files, *first) << brick;
  }
}

// The client of host B's mount killed while copies run through it: for them it is as if they
// were killed, and what they leave is what the table of killed copies says. The copies on host
// A carry on, once the leftovers are cleared as that table says.
struct LostClientCase {
  const char* name;
  bool holderOnB;  // the main lock's holder runs on B, else on A with the copies on B queued
};

void PrintTo(const LostClientCase& param, std::ostream* out) {
  *out << param.name;
}

class LostClientTest : public SharedDirectoryTest,
                       public testing::WithParamInterface<LostClientCase> {
 protected:
  void SetUp() override {
    SharedDirectoryTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    if (!SharedEngineTakes("client")) {
      GTEST_SKIP() << SharedEngine() << " is not set up for a lost client: a lost ceph-fuse "
                   << "keeps its capabilities until its session times out";
    }
  }
  void TearDown() override {
    // Mounted again for the tests after this one.
    if (lost_) {
      EXPECT_TRUE(SharedControl("client-start 1"));
    }
  }
  // The copies through host B stop with it, as the test means them to.
  void LoseHostB(const CopyList& onB) {
    for (const auto& copy : onB) watch().ExpectStop(*copy);
    lost_ = true;
    ASSERT_TRUE(SharedControl("client-stop 1"));
  }

 private:
  bool lost_ = false;
};

// Gives `units` back through host A under the counter lock, as the recovery table says.
void GiveBack(const SharedDirectory& directory, CopyWatch& watch, int units) {
  ASSERT_TRUE(TakeLock(directory, watch, kHostA, "cur.mutex"));
  const std::string text = directory.Read(kHostA, "cur.dat").value_or("");
  const auto count = NumberAfter(text.substr(0, text.find('\n')), "");
  ASSERT_TRUE(count);
  directory.Write(kHostA, "cur.dat", std::to_string(*count + units) + "\n");
  directory.Remove(kHostA, "cur.mutex");
}

TEST_P(LostClientTest, CopiesThroughItStopAsIfKilledAndTheOthersCarryOn) {
  const bool holderOnB = GetParam().holderOnB;
  // Holder on B: B1 holds, A1 queues. Holder on A: A1 holds, B1 and B2 queue.
  directory().Write(kHostA, "cnt.dat", holderOnB ? "3\n" : "4\n");
  auto holder = StartCopyOn(holderOnB ? kHostB : kHostA);
  const int held = holderOnB ? 2 : 3;
  ASSERT_TRUE(watch().ForOutputContaining(*holder, M3(held), kSharedWait));
  CopyList onB;
  if (holderOnB) onB.push_back(holder);
  std::shared_ptr<ChildProcess> a1 = holderOnB ? StartCopyOn(kHostA) : holder;
  if (holderOnB) {
    ASSERT_TRUE(watch().ForOutputContaining(*a1, M2(), kSharedWait));
  } else {
    for (int remaining : {2, 1}) {
      onB.push_back(StartCopyOn(kHostB));
      ASSERT_TRUE(watch().ForOutputContaining(*onB.back(), M2(), kSharedWait));
      EXPECT_EQ(onB.back()->Output(), M1(remaining) + M2());
    }
  }
  ASSERT_TRUE(WaitForContent(directory(), watch(), kHostA, "cur.dat", "1\n"));

  ASSERT_NO_FATAL_FAILURE(LoseHostB(onB));
  for (const auto& copy : onB) {
    // Ended, and with a report; a stop of A1 meanwhile fails at once.
    ASSERT_TRUE(watch().Until([&] { return !copy->Running(); }, kSharedWait, {a1.get()}));
    const auto ending = copy->Wait(std::chrono::milliseconds(0));
    EXPECT_TRUE(ending->exited) << watch().Diagnose(*copy);
    EXPECT_NE(ending->exitStatus, 0) << watch().Diagnose(*copy);
    EXPECT_NE(copy->Output().find("Runtime error"), std::string::npos) << watch().Diagnose(*copy);
  }
  // Each copy on B had recorded its launch: the count is one too low for each.
  EXPECT_EQ(directory().Read(kHostA, "cur.dat"), "1\n");
  EXPECT_TRUE(a1->Running()) << watch().Diagnose(*a1);
  if (holderOnB) {
    // Killed holding the main lock: "base.mutex" stays, and "cur.mutex" too if it was inside
    // a pass. A1 waits for the main lock, silently.
    EXPECT_TRUE(directory().Exists(kHostA, "base.mutex"));
    std::this_thread::sleep_for(kSharedQuiet);  // a window in which A1 must not take it
    EXPECT_EQ(a1->Output(), M1(1) + M2()) << watch().Diagnose(*a1);
    if (directory().Exists(kHostA, "cur.mutex")) {
      directory().Remove(kHostA, "cur.mutex");  // the count is then added to below
    }
    ASSERT_NO_FATAL_FAILURE(GiveBack(directory(), watch(), 1));
    directory().Remove(kHostA, "base.mutex");
    ASSERT_TRUE(watch().ForOutputContaining(*a1, M3(2), kSharedWait));
  } else {
    // Killed while queued: nothing left but the units. A1 holds on and sees the count.
    const auto passes = [&] { return LinesOf(a1->Output()).size(); };
    const auto before = passes();
    ASSERT_TRUE(watch().ForOutput(
        *a1, [&](const std::string&) { return passes() > before + 2; }, kSharedWait));
    EXPECT_TRUE(a1->Output().ends_with(M3(1))) << LastLines(a1->Output());
    ASSERT_NO_FATAL_FAILURE(GiveBack(directory(), watch(), 2));
    ASSERT_TRUE(watch().ForOutputContaining(*a1, M3(3), kSharedWait));
  }

  // A1 runs to its end as on one machine once the count falls to 0.
  ASSERT_NO_FATAL_FAILURE(SetCount(kHostA, 0));
  ASSERT_TRUE(watch().ForEnd(*a1, kSharedWait));
  EXPECT_TRUE(ParseFinishedRun(a1->Output())) << LastLines(a1->Output());
  EXPECT_TRUE(WaitForContent(directory(), watch(), kHostA, "cur.dat", "1\n"));
  EXPECT_FALSE(directory().Exists(kHostA, "base.mutex"));
  EXPECT_FALSE(directory().Exists(kHostA, "cur.mutex"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, LostClientTest,
                         testing::Values(LostClientCase{"HolderOnTheLostHost", true},
                                         LostClientCase{"QueuedOnTheLostHost", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock file made through one mount holds a copy on the other host, silently, until it is
// removed through the first.
struct HeldLockCase {
  const char* name;
  const char* limit;
  const char* lock;
  std::string whileHeld;     // the whole output while the lock is held
  std::string afterRelease;  // how the output then begins
  bool ends;                 // whether the copy then runs to its end
};

void PrintTo(const HeldLockCase& param, std::ostream* out) {
  *out << param.name;
}

class HeldLockTest : public SharedDirectoryTest,
                     public testing::WithParamInterface<HeldLockCase> {};

TEST_P(HeldLockTest, HoldsACopyOnTheOtherHostUntilRemoved) {
  const auto& param = GetParam();
  directory().Write(kHostA, "cnt.dat", param.limit);
  ASSERT_TRUE(TakeLock(directory(), watch(), kHostA, param.lock));

  auto copy = StartCopyOn(kHostB);
  ASSERT_TRUE(watch().ForOutput(
      *copy, [&](const std::string& output) { return output == param.whileHeld; }, kSharedWait));
  EXPECT_FALSE(copy->WaitForOutput(
      [&](const std::string& output) { return output != param.whileHeld; }, kSharedQuiet))
      << watch().Diagnose(*copy);
  EXPECT_TRUE(copy->Running()) << watch().Diagnose(*copy);
  EXPECT_TRUE(directory().Exists(kHostB, param.lock));

  directory().Remove(kHostA, param.lock);
  // A copy that runs to its end may be through before the look; the other one must go on.
  const auto released = [&] { return copy->Output().starts_with(param.afterRelease); };
  ASSERT_TRUE(param.ends ? watch().Until(released, kSharedWait)
                         : watch().Until(released, kSharedWait, {copy.get()}));
  if (param.ends) {
    ASSERT_TRUE(watch().ForEnd(*copy, kSharedWait));
    EXPECT_EQ(copy->Output(), param.afterRelease);
    EXPECT_TRUE(WaitForContent(directory(), watch(), kHostA, "cur.dat", "1\n"));
    EXPECT_FALSE(directory().Exists(kHostA, param.lock));
  } else {
    // The copy took the lock itself: the file is back, seen through the first mount.
    EXPECT_TRUE(directory().Exists(kHostA, param.lock));
    EXPECT_TRUE(copy->Running()) << watch().Diagnose(*copy);
  }
}

INSTANTIATE_TEST_SUITE_P(Locks, HeldLockTest,
                         testing::Values(HeldLockCase{"CounterLock", "1\n", "cur.mutex", "",
                                                      ShortRun(1), true},
                                         HeldLockCase{"MainLock", "3\n", "base.mutex", M1(2) + M2(),
                                                      M1(2) + M2() + M3(2), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Deleting "cur.dat" starts counting afresh; a copy on another host then reads the new file, not
// the one it knew before.
TEST_F(SharedDirectoryTest, CounterFileCreatedAnewThroughOneMountIsReadThroughTheOther) {
  directory().Write(kHostA, "cnt.dat", "1\n");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto known = StartCopyOn(kHostB);
    ASSERT_TRUE(watch().ForEnd(*known, kSharedWait));
    EXPECT_EQ(known->Output(), ShortRun(1));

    directory().Remove(kHostA, "cur.dat");
    auto recreating = StartCopyOn(kHostA);
    ASSERT_TRUE(watch().ForEnd(*recreating, kSharedWait));
    EXPECT_EQ(recreating->Output(), ShortRun(1));

    auto reading = StartCopyOn(kHostB);
    ASSERT_TRUE(watch().ForEnd(*reading, kSharedWait));
    EXPECT_EQ(reading->Output(), ShortRun(1));
    EXPECT_EQ(directory().Read(kHostA, "cur.dat"), "1\n");
    EXPECT_FALSE(directory().Exists(kHostA, "cur.mutex"));
    // A copy that stopped left "cur.mutex" behind: the next round would wait for ever.
    if (HasFailure()) return;
  }
}

// A count rewritten through one mount is what the next copy on the other mount reads, at once:
// each round writes a count of the same length as the last one, within the same second, which a
// client that keeps the old text cached would serve again.
TEST_F(SharedDirectoryTest, CountRewrittenThroughOneMountIsReadFreshThroughTheOther) {
  directory().Write(kHostA, "cnt.dat", "1\n");
  for (int count = -1; count >= -9; --count) {
    SCOPED_TRACE(count);
    ASSERT_NO_FATAL_FAILURE(SetCount(kHostA, count));
    auto copy = StartCopyOn(kHostB);
    ASSERT_TRUE(watch().ForEnd(*copy, kSharedWait));
    // Below 1, the copy runs to its end at once and gives its unit back.
    EXPECT_EQ(copy->Output(), ShortRun(count));
    EXPECT_EQ(directory().Read(kHostA, "cur.dat"), std::to_string(count) + "\n");
    if (HasFailure()) return;
  }
}

TEST_F(SharedDirectoryTest, HolderSeesTheCountChangedThroughTheOtherMount) {
  directory().Write(kHostA, "cnt.dat", "3\n");
  auto holder = StartCopyOn(kHostB);
  ASSERT_TRUE(watch().ForOutputContaining(*holder, M3(2), kSharedWait));

  // Each count written through A shows in the M3 lines of the copy on B.
  const std::vector<int> counts = {2, 5, 1};
  for (std::size_t i = 1; i < counts.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(SetCount(kHostA, counts[i]));
    ASSERT_TRUE(watch().ForOutputContaining(*holder, M3(counts[i]), kSharedWait));
  }
  ASSERT_NO_FATAL_FAILURE(SetCount(kHostA, 0));
  ASSERT_TRUE(watch().ForEnd(*holder, kSharedWait));
  const std::string output = holder->Output();
  EXPECT_TRUE(ParseFinishedRun(output)) << output;
  EXPECT_TRUE(output.ends_with(M3(1) + M4() + M5(1)));
  EXPECT_TRUE(WaitForContent(directory(), watch(), kHostA, "cur.dat", "1\n"));

  // The counts appear in the order they were written, never an older one after a newer.
  std::map<int, std::size_t> phase;
  for (std::size_t i = 0; i < counts.size(); ++i) phase[counts[i]] = i;
  std::size_t current = 0;
  for (const auto& line : LinesOf(output)) {
    const auto count = NumberAfter(line, kHoldingText);
    if (!count) continue;
    ASSERT_TRUE(phase.contains(*count)) << line;
    EXPECT_GE(phase[*count], current) << line;
    current = phase[*count];
  }
}

// --status on a shared directory cannot see copies on the other host, so a lock held there is
// not called stale: the report says why instead. The look runs in a process namespace of its own,
// so that what else the machine runs cannot change its lines; that is a doubt of its own.
TEST_F(SharedDirectoryTest, StatusCallsNoLockStaleThatACopyOnTheOtherHostMayHold) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root for a process namespace of the look's own";
  directory().Write(kHostA, "cnt.dat", "3\n");
  auto holder = StartCopyOn(kHostB);
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2), 1, kSharedWait)) << watch().Diagnose(*holder);

  ChildOptions options;
  options.program = "unshare";
  options.arguments = {"--pid", "--fork", "--mount-proc", LAUNCH_LIMITER_PROGRAM, "--status"};
  options.directory = directory().On(kHostA);
  options.output = OutputKind::File;
  ChildProcess status(options);
  const auto ending = status.Wait(kSharedWait);
  ASSERT_TRUE(ending);
  // 4: a lock cannot be told.
  EXPECT_EQ(ending->exitStatus, 4) << status.Output();
  std::vector<std::string> expected = {
      "limit: 3", "count: 2", "cur\\.mutex: (free|held for \\d+ s)",
      "base\\.mutex: held for \\d+ s", "copies running here: 0",
      "processes not examined: 0 \\(of other users: 0\\)",
      "process namespace: not the initial one; copies outside it cannot be seen",
      // FUSE for GlusterFS, the kernel's type for other network file systems.
      "file system: shared \\([0-9A-Za-z]+\\); copies on other hosts cannot be seen",
      "verdict on base\\.mutex: cannot tell", "reason: copies on other hosts cannot be seen",
      "reason: copies outside this process namespace cannot be seen"};
  const auto matches = [&](const std::vector<std::string>& patterns) {
    const auto lines = LinesOf(status.Output());
    if (lines.size() != patterns.size()) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!Pattern(patterns[i]).Matches(lines[i])) return false;
    }
    return true;
  };
  bool matched = matches(expected);
  // The holder takes the counter lock on every pass, so the look may also find it held, or see
  // it change.
  expected.insert(expected.end() - 3, "verdict on cur\\.mutex: cannot tell");
  matched = matched || matches(expected);
  expected.insert(expected.end() - 1, "reason: a lock changed while copies were sought");
  matched = matched || matches(expected);
  expected.erase(expected.end() - 5);
  matched = matched || matches(expected);
  EXPECT_TRUE(matched) << status.Output();
  EXPECT_TRUE(holder->Running()) << watch().Diagnose(*holder);
}

// The directory as a brick of the volume holds it: the volume's server serves it to every client,
// so --status there names the server and calls no lock stale, though no copy works in the
// brick's directory itself.
TEST_F(SharedDirectoryTest, StatusOnABrickNamesTheServerThatServesIt) {
  const auto bricks = SharedBricks();
  if (bricks.empty()) GTEST_SKIP() << "the engine keeps its files in no brick directory";
  directory().Write(kHostA, "cnt.dat", "3\n");
  directory().Write(kHostA, "base.mutex", "");
  const std::string name = std::filesystem::path(directory().On(kHostA)).filename();
  ChildProcess status(ChildOptions{.program = LAUNCH_LIMITER_PROGRAM,
                                   .arguments = {"--status"},
                                   .directory = bricks.front() + "/" + name,
                                   .output = OutputKind::File});
  const auto ending = status.Wait(kSharedWait);
  ASSERT_TRUE(ending && ending->exited) << status.Output();
  const auto lines = LinesOf(status.Output());
  const Pattern served("may be served to other hosts by: glusterfsd \\(process \\d+\\)");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return served.Matches(line); }),
            1)
      << status.Output();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "verdict on base.mutex: cannot tell"), 1)
      << status.Output();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "reason: the files are reached another way too, where copies cannot be "
                       "told"),
            1)
      << status.Output();
  EXPECT_EQ(ending->exitStatus & 1, 0) << status.Output();
}

}  // namespace
