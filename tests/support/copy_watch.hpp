#pragma once

// The copies a test started, each with its origin, watched by every wait of the test: a copy that
// stops (with a report, an exit status other than 0 or a signal) fails the wait on the look that
// sees it, saying what the copy said of itself (copy_report.hpp), and so does a copy that a wait
// needs running when it ends. Only progress is waited for until the deadline; a stop is never
// waited out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/copy_report.hpp"
#include "tests/support/program_under_test.hpp"

namespace test_support {

// The program under test as the tests start it where they name no other.
inline CopyOrigin ProgramUnderTestOrigin(const std::string& place = "") {
  const char* processor = std::getenv("LAUNCH_LIMITER_PROCESSOR_UNDER_TEST");
  return CopyOrigin{.processor = processor != nullptr && *processor != '\0' ? processor : "x86-64",
                    .emulator = kProgramEmulator,
                    .program = LAUNCH_LIMITER_PROGRAM_FILE,
                    .place = place};
}

class CopyWatch {
 public:
  // Watches a copy from now on; returns it.
  std::shared_ptr<ChildProcess> Add(std::shared_ptr<ChildProcess> copy, CopyOrigin origin) {
    copies_.push_back(Watched{copy, std::move(origin)});
    return copy;
  }
  // Watches a copy that is not watched yet as one of the program under test.
  void AddUnlessWatched(const std::shared_ptr<ChildProcess>& copy) {
    if (Find(*copy) == nullptr) Add(copy, ProgramUnderTestOrigin());
  }
  // A copy whose stop is what the test brings about (its host is lost, say): no failure.
  void ExpectStop(const ChildProcess& copy) {
    if (Watched* watched = Find(copy)) watched->stopExpected = true;
  }

  // What a copy says of itself, watched or not.
  std::string Diagnose(ChildProcess& copy) {
    const Watched* watched = Find(copy);
    return DiagnoseCopy(copy, watched != nullptr ? watched->origin : ProgramUnderTestOrigin());
  }

  // Success while no watched copy has stopped; else the failure, with what each stopped copy
  // says.
  testing::AssertionResult NoneStopped() {
    std::string stopped;
    for (auto& watched : copies_) {
      const auto copy = watched.copy.lock();
      if (!copy || watched.stopExpected || copy->Running()) continue;
      const auto ending = copy->Wait(std::chrono::milliseconds(0));
      if (ending->exited && ending->exitStatus == 0 && !FindReport(copy->Output())) continue;
      stopped += "\n" + DiagnoseCopy(*copy, watched.origin);
    }
    if (stopped.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a copy stopped:" << stopped;
  }

  // Polls until done() holds. Fails at once when a watched copy stops or one of `running` ends,
  // however; and when the deadline passes first, with the state of every watched copy. Between
  // looks it sleeps `interval` (none: done() itself is the attempt, as a lock's create is).
  testing::AssertionResult Until(
      const std::function<bool()>& done, std::chrono::milliseconds deadline,
      std::initializer_list<ChildProcess*> running = {},
      std::chrono::milliseconds interval = std::chrono::milliseconds(5)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      if (done()) return testing::AssertionSuccess();
      if (auto stopped = NoneStopped(); !stopped) return stopped;
      for (ChildProcess* copy : running) {
        if (!copy->Running()) {
          return testing::AssertionFailure()
                 << "a copy that had to run on ended: " << Diagnose(*copy);
        }
      }
      if (std::chrono::steady_clock::now() > until) {
        auto failure = testing::AssertionFailure()
                       << "not within " << deadline.count() << " ms; the copies:";
        for (auto& watched : copies_) {
          if (const auto copy = watched.copy.lock()) {
            failure << "\n" << DiagnoseCopy(*copy, watched.origin);
          }
        }
        return failure;
      }
      std::this_thread::sleep_for(interval);  // polling interval only
    }
  }

  // Polls until the copy's output satisfies the predicate, while it runs.
  testing::AssertionResult ForOutput(ChildProcess& copy,
                                     const std::function<bool(const std::string&)>& predicate,
                                     std::chrono::milliseconds deadline) {
    return Until([&] { return predicate(copy.Output()); }, deadline, {&copy});
  }
  testing::AssertionResult ForOutputContaining(ChildProcess& copy, const std::string& text,
                                               std::chrono::milliseconds deadline) {
    return ForOutput(
        copy, [&](const std::string& output) { return output.find(text) != std::string::npos; },
        deadline);
  }

  // Waits for the copy to run to its end, with exit status 0: any other end fails with what the
  // copy says, and so does another watched copy's stop on the way.
  testing::AssertionResult ForEnd(ChildProcess& copy, std::chrono::milliseconds deadline) {
    auto ended = Until([&] { return !copy.Running(); }, deadline);
    if (!ended) return ended;
    const auto ending = copy.Wait(std::chrono::milliseconds(0));
    if (ending->exited && ending->exitStatus == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a copy did not run to its end: " << Diagnose(copy);
  }

 private:
  struct Watched {
    std::weak_ptr<ChildProcess> copy;  // a copy the test has let go counts no more
    CopyOrigin origin;
    bool stopExpected = false;
  };

  Watched* Find(const ChildProcess& copy) {
    for (auto& watched : copies_) {
      if (watched.copy.lock().get() == &copy) return &watched;
    }
    return nullptr;
  }

  std::vector<Watched> copies_;
};

}  // namespace test_support
