// The lock files as copies of the real program take, hold and leave them.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/fault_signal.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace test_support;

// Lock files are empty and get 0700 less the umask: "base.mutex" as a holder keeps it,
// "cur.mutex" as a copy that stopped while recording leaves it.
class LockFileTest : public testing::TestWithParam<std::pair<mode_t, mode_t>> {};

TEST_P(LockFileTest, IsEmptyWithOwnerPermissionsLessTheUmask) {
  const auto [umask, permissions] = GetParam();
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  {
    auto holder = StartCopy(directory, OutputKind::Terminal, ChildOptions{.umask = umask});
    ASSERT_TRUE(holder->WaitForOutputContaining(M3(2), 1, kLongWait)) << holder->Output();
    EXPECT_EQ(directory.Read("base.mutex"), "");
    EXPECT_EQ(directory.Permissions("base.mutex"), permissions);
  }

  ScratchDirectory failing;
  failing.Write("cnt.dat", "3\n");
  failing.Write("cur.dat", "7;x\n");
  auto copy = StartCopy(failing, OutputKind::File, ChildOptions{.umask = umask});
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 106);
  EXPECT_EQ(failing.Read("cur.mutex"), "");
  EXPECT_EQ(failing.Permissions("cur.mutex"), permissions);
}

INSTANTIATE_TEST_SUITE_P(Umasks, LockFileTest,
                         testing::Values(std::pair<mode_t, mode_t>{022, 0700},
                                         std::pair<mode_t, mode_t>{077, 0700},
                                         std::pair<mode_t, mode_t>{0100, 0600}));

TEST(FileMutexTest, MainLockLeftBehindHoldsTheCopyUntilRemoved) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  directory.Write("base.mutex", "");
  auto copy = StartCopy(directory, OutputKind::Terminal);
  ASSERT_TRUE(copy->WaitForOutputContaining(M2(), 1, kLongWait)) << copy->Output();
  EXPECT_FALSE(copy->WaitForOutputContaining(std::string(kHoldingText), 1, kQuietWindow));
  EXPECT_EQ(copy->Output(), M1(2) + M2());
  EXPECT_EQ(directory.Read("cur.dat"), "2\n");

  directory.Remove("base.mutex");
  ASSERT_TRUE(copy->WaitForOutputContaining(M3(2), 1, kLongWait)) << copy->Output();
  EXPECT_TRUE(directory.Exists("base.mutex"));  // taken afresh
}

// Two copies started together: one takes the main lock, the other waits for it; a holder that
// is killed keeps the lock until its file is removed by hand.
TEST(FileMutexTest, OneCopyAtATimeHoldsTheMainLock) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  auto first = StartCopy(directory, OutputKind::Terminal);
  auto second = StartCopy(directory, OutputKind::Terminal);
  const std::string holding(kHoldingText);
  ChildProcess* holder = nullptr;
  ChildProcess* waiter = nullptr;
  ASSERT_TRUE(first->WaitForOutput(
      [&](const std::string& output) {
        if (output.find(holding) != std::string::npos) holder = first.get(), waiter = second.get();
        if (second->Output().find(holding) != std::string::npos) {
          holder = second.get(), waiter = first.get();
        }
        return holder != nullptr;
      },
      kLongWait));
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(1), 1, kLongWait)) << holder->Output();
  ASSERT_TRUE(waiter->WaitForOutputContaining(M2(), 1, kLongWait)) << waiter->Output();
  EXPECT_FALSE(waiter->WaitForOutputContaining(holding, 1, kQuietWindow)) << waiter->Output();

  holder->KillAndReap();
  // The killed holder may have held the counter lock too; the waiter does not use it now.
  directory.Remove("cur.mutex");
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_FALSE(waiter->WaitForOutputContaining(holding, 1, kQuietWindow)) << waiter->Output();

  directory.Remove("base.mutex");
  ASSERT_TRUE(waiter->WaitForOutputContaining(M3(1), 1, kLongWait)) << waiter->Output();
}

// A fault signal sent at a random moment of a holder's wait: most passes spend their time in the
// system calls, and a signal from outside arrives as one of them returns, often the create of
// "cur.mutex" itself. Whatever it interrupts, the copy stops with 216 and its report and leaves
// exactly what it owned: the main lock, and the count it took; not the counter lock, which it
// held at most for the pass it was in, and which no other copy can hold here.
TEST(FileMutexTest, FaultSignalDuringTheWaitLeavesOnlyTheMainLock) {
#if defined(__SANITIZE_ADDRESS__)
  // Seen once in ten stress runs of this build: status 1 and no report, the sanitizer's own way
  // of ending. Its runtime sits under the program here (interceptors, shadow memory), and a
  // signal from outside that strikes inside it is never returned from. The program without a C
  // library, where the property matters, is held to it in every other build.
  GTEST_SKIP() << "a fault signal from outside may strike inside the sanitizer's runtime";
#endif
  std::random_device seeds;
  const unsigned seed = seeds();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, 5000);
  constexpr int kRuns = 40;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ScratchDirectory directory;
    directory.Write("cnt.dat", "2\n");
    auto holder = StartCopy(directory, OutputKind::File);
    ASSERT_TRUE(holder->WaitForOutputContaining(M3(1), 1, kLongWait)) << holder->Output();
    // The moment of the signal, not a wait for a state: any moment of the wait will do.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    SendFaultSignal(*holder, SIGSEGV);
    const auto ending = holder->Wait(kLongWait);
    ASSERT_TRUE(ending) << "still running";
    ASSERT_TRUE(ending->exited) << "signal " << ending->signal;
    EXPECT_EQ(ending->exitStatus, 216);
    const std::string output = holder->Output();
    const auto report = output.rfind("Runtime error");
    ASSERT_NE(report, std::string::npos)
        << output.substr(output.size() - std::min<std::size_t>(output.size(), 300));
    EXPECT_TRUE(AnyReportAtEnd(216).Matches(output.substr(report))) << output.substr(report);
    EXPECT_FALSE(directory.Exists("cur.mutex"));
    EXPECT_TRUE(directory.Exists("base.mutex"));
    EXPECT_EQ(directory.Read("cur.dat"), "1\n");
    if (HasFailure()) break;
  }
}

// The handles open in the process, with what each refers to, from /proc; none once it is gone.
std::vector<std::string> OpenHandles(pid_t pid) {
  std::error_code gone;
  std::vector<std::string> handles;
  for (std::filesystem::directory_iterator entry("/proc/" + std::to_string(pid) + "/fd", gone), end;
       !gone && entry != end; entry.increment(gone)) {
    std::error_code closed;
    const auto target = std::filesystem::read_symlink(entry->path(), closed);
    handles.push_back(entry->path().filename().string() + " -> " + target.string());
  }
  return handles;
}

// The waiting loop of the holder of the main lock leaves nothing open: with room for 16 open
// files it waits through ten thousand passes and more, each under the counter lock, and ends
// normally once the count falls. At every look, no more than the three standard handles and the
// one of the file in use are open.
TEST(FileMutexTest, WaitingLoopLeaksNoHandle) {
  constexpr int kPasses = 10000;
  ScratchDirectory directory;
  directory.Write("cnt.dat", "2\n");
  auto holder = StartCopy(
      directory, OutputKind::File,
      ChildOptions{.program = "/bin/sh",
                   .arguments = {"-c", "ulimit -n 16 && exec \"$0\"", LAUNCH_LIMITER_PROGRAM}});
  std::vector<std::string> mostHandles;
  // The passes are counted from the output, a line each: no tracer needed, also under an emulator.
  holder->WaitForOutput(
      [&](const std::string& output) {
        const int passes = Occurrences(output, M3(1));
        // Once it waits, the child is the program, no longer the shell (or the test's fork).
        if (passes > 0) {
          auto handles = OpenHandles(holder->pid());
          if (handles.size() > mostHandles.size()) mostHandles = std::move(handles);
        }
        return passes >= kPasses || !holder->Running();
      },
      kLongWait);
  ASSERT_TRUE(holder->Running()) << "ended after " << Occurrences(holder->Output(), M3(1))
                                 << " passes: " << holder->Output().substr(0, 400);
  ASSERT_GE(Occurrences(holder->Output(), M3(1)), kPasses);
  // An emulator holds handles of its own.
  if (!kProgramEmulated) {
    EXPECT_LE(mostHandles.size(), 3u + 1u) << testing::PrintToString(mostHandles);
  }

  ASSERT_TRUE(TakeCounterLock(directory));
  directory.Write("cur.dat", "0\n");
  directory.Remove("cur.mutex");
  const auto ending = holder->Wait(kLongWait);
  ASSERT_TRUE(ending) << "still waiting";
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_TRUE(holder->Output().ends_with(M4() + M5(1))) << holder->Output().substr(0, 400);
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("base.mutex"));
  EXPECT_FALSE(directory.Exists("cur.mutex"));
}

// A lock file that cannot be created for any reason but its existence is not waited for: the
// copy, run as a user who may not write the directory, reads the limit and then stops at once
// with access refused. The report shows the lock routine's return into the launch sequence.
struct UnwritableCase {
  const char* name;
  bool limit;  // "cnt.dat" present
  int status;
  int frames;
};

void PrintTo(const UnwritableCase& param, std::ostream* out) {
  *out << param.name;
}

class UnwritableDirectoryTest : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableDirectoryTest, StopsInsteadOfWaiting) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  const std::string program = CopyProgramInto(directory);
  if (param.limit) directory.Write("cnt.dat", "3\n");
  ASSERT_TRUE(GiveToRefusedUser(directory.path()));
  ASSERT_EQ(chmod(directory.path().c_str(), 0555), 0);
  auto copy = StartCopy(directory, OutputKind::File,
                        ChildOptions{.program = program, .user = RefusedUser()});
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending) << "still running";
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, param.status) << copy->ErrorOutput();
  EXPECT_TRUE(ReportAtEnd(param.status, param.frames).Matches(copy->Output())) << copy->Output();
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("cur.dat"));
}

INSTANTIATE_TEST_SUITE_P(Limits, UnwritableDirectoryTest,
                         testing::Values(UnwritableCase{"LockRefused", true, 5, 2},
                                         // The limit is read first.
                                         UnwritableCase{"LimitMissing", false, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
