// The real program, started in a fresh directory per case.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>

#include "tests/support/child_process.hpp"
#include "tests/support/finished_run.hpp"
#include "tests/support/four_copies.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace test_support;

// Whether output is the start of `head` followed by `repeated` over and over (a copy that holds
// the main lock while programs remain, seen at some moment).
bool IsStartOfLoop(const std::string& output, const std::string& head,
                   const std::string& repeated) {
  std::string expected = head;
  while (expected.size() < output.size()) expected += repeated;
  return expected.compare(0, output.size(), output) == 0;
}

int FileCount(const ScratchDirectory& directory) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    ++count;
  }
  return count;
}

// Single copies that end by themselves: the count they find is 1 or less.
struct ShortRunCase {
  const char* name;
  const char* limit;    // content of "cnt.dat"
  const char* counter;  // content of "cur.dat" before the start; nullptr: missing
  int found;            // the count the copy reads when it records its launch
};

void PrintTo(const ShortRunCase& param, std::ostream* out) {
  *out << param.name;
}

class ShortRunTest : public testing::TestWithParam<ShortRunCase> {};

TEST_P(ShortRunTest, RecordsWaitsForNobodyAndGivesTheUnitBack) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  directory.Write("cnt.dat", param.limit);
  if (param.counter) directory.Write("cur.dat", param.counter);
  auto copy = StartCopy(directory, OutputKind::File);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_EQ(copy->Output(), ShortRun(param.found));
  EXPECT_EQ(directory.Read("cur.dat"), std::to_string(param.found) + "\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));
}

INSTANTIATE_TEST_SUITE_P(Counts, ShortRunTest,
                         testing::Values(ShortRunCase{"LimitOne", "1\n", nullptr, 1},
                                         ShortRunCase{"LimitZero", "0\n", nullptr, 0},
                                         ShortRunCase{"EmptyLimitFile", "", nullptr, 0},
                                         ShortRunCase{"NegativeLimit", "-7\n", nullptr, -7},
                                         // Once "cur.dat" exists the limit no longer matters.
                                         ShortRunCase{"CounterOverridesLimit", "3\n", "1\n", 1},
                                         ShortRunCase{"LongNumbers", "1\n", "-1000000000\n",
                                                      -1000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Single copies that find programs remaining: they hold the main lock and report the count on
// every pass until it is set to 0 from outside.
struct WaitingCase {
  const char* name;
  const char* limit;
  const char* counter;
  int found;
};

void PrintTo(const WaitingCase& param, std::ostream* out) {
  *out << param.name;
}

class WaitingCopyTest : public testing::TestWithParam<WaitingCase> {};

TEST_P(WaitingCopyTest, ReportsTheCountUntilItFallsToZero) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  directory.Write("cnt.dat", param.limit);
  if (param.counter) directory.Write("cur.dat", param.counter);
  auto copy = StartCopy(directory, OutputKind::Terminal);
  const int left = param.found - 1;
  ASSERT_TRUE(copy->WaitForOutputContaining(M3(left), 3, kLongWait)) << copy->Output();
  EXPECT_TRUE(IsStartOfLoop(copy->Output(), M1(left) + M2(), M3(left))) << copy->Output();
  EXPECT_EQ(directory.Read("cur.dat"), std::to_string(left) + "\n");
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_TRUE(copy->Running());

  ASSERT_TRUE(TakeCounterLock(directory));
  directory.Write("cur.dat", "0\n");
  directory.Remove("cur.mutex");
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 0);
  const std::string output = copy->Output();
  EXPECT_TRUE(ParseFinishedRun(output)) << output;
  EXPECT_TRUE(output.ends_with(M3(left) + M4() + M5(1))) << output;
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("base.mutex"));
  EXPECT_FALSE(directory.Exists("cur.mutex"));
}

INSTANTIATE_TEST_SUITE_P(Counts, WaitingCopyTest,
                         testing::Values(WaitingCase{"LimitThree", "3\n", nullptr, 3},
                                         WaitingCase{"CounterFive", "1\n", "5\n", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchTest, FourCopiesHandTheMainLockOn) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  ExpectFourCopiesToHandTheMainLockOn(HandOverPlace{
      .startCopy = [&](int) { return StartCopy(directory, OutputKind::Terminal); },
      .waitForCount =
          [&](int, const std::string& content) {
            return WaitForContent(directory, "cur.dat", content);
          },
      .readCounts =
          [&] { return std::vector<std::optional<std::string>>{directory.Read("cur.dat")}; },
      .deadline = kLongWait});
}

// On a terminal each line is written as it comes, so the order of the writes and the releases of
// the locks is what another copy can see: the counter lock goes before the limit line, the main
// lock only after it.
TEST(LaunchTest, ReleasesTheMainLockAfterTheLimitLine) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  // Under an emulator its own record of the program's calls (on standard error) stands in for
  // strace's, which would see the emulator's calls; processors without unlink make unlinkat.
  ChildOptions options{.traceOptions = {"-e", "trace=write,unlink"}};
  if (kProgramEmulated) {
    options = ChildOptions{.program = kProgramEmulator,
                           .arguments = {"-strace", LAUNCH_LIMITER_PROGRAM_FILE}};
  }
  auto copy = StartCopy(directory, OutputKind::Terminal, options);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_EQ(copy->Output(), ShortRun(1));

  // Each write as the line it wrote, each unlink as the lock it released.
  std::vector<std::string> calls;
  const Pattern write("^(?:\\d+ )?write\\(1, ?.*\\)\\s+= (\\d+)");
  const Pattern unlink("^(?:\\d+ )?unlink(?:at\\(AT_FDCWD,|\\()\"([^\"]*)\"");
  const auto listing = kProgramEmulated ? LinesOf(copy->ErrorOutput()) : copy->TracedCalls();
  for (const auto& line : listing) {
    if (const auto written = write.Search(line)) {
      calls.push_back("line of " + (*written)[1]);
    } else if (const auto unlinked = unlink.Search(line)) {
      calls.push_back((*unlinked)[1]);
    }
  }
  const auto line = [](const std::string& text) {
    return "line of " + std::to_string(text.size());
  };
  EXPECT_EQ(calls, (std::vector<std::string>{line(M1(0)), "cur.mutex", line(M2()), "cur.mutex",
                                             "cur.mutex", line(M4()), "base.mutex", line(M5(1))}));
}

// The holder gives its unit back by reading the count afresh: a launch recorded after the pass
// that read 0 is not lost. strace stops the holder right after that pass released the counter
// lock (its second release; the first ends the recording), another copy records itself, then
// the holder goes on.
TEST(LaunchTest, GiveBackReadsTheCountAgain) {
  if (kProgramEmulated) GTEST_SKIP() << "strace would see the emulator's calls";
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  auto holder =
      StartCopy(directory, OutputKind::Terminal,
                ChildOptions{.traceOptions = {"-e", "trace=unlink", "-e", "signal=SIGSTOP", "-e",
                                              "inject=unlink:signal=SIGSTOP:when=2"}});
  ASSERT_TRUE(WaitForTracedLine(*holder, "--- stopped by SIGSTOP ---"));
  EXPECT_EQ(directory.Read("cur.dat"), "0\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));

  auto other = StartCopy(directory, OutputKind::Terminal);
  ASSERT_TRUE(other->WaitForOutputContaining(M2(), 1, kLongWait)) << other->Output();
  EXPECT_EQ(other->Output(), M1(-1) + M2());
  EXPECT_EQ(directory.Read("cur.dat"), "-1\n");

  holder->SignalGroup(SIGCONT);
  const auto holderEnding = holder->Wait(kLongWait);
  ASSERT_TRUE(holderEnding);
  EXPECT_EQ(holderEnding->exitStatus, 0);  // strace ends with the status of the program
  EXPECT_EQ(holder->Output(), M1(0) + M2() + M4() + M5(0));

  // The other copy takes the main lock over, finds 0 and gives its unit back in turn; had the
  // holder given back 1, it would find a program remaining and wait.
  ASSERT_TRUE(other->WaitForOutput(
      [](const std::string& output) {
        return output.ends_with(M5(1)) || output.find(kHoldingText) != std::string::npos;
      },
      kLongWait));
  ASSERT_FALSE(other->Output().find(kHoldingText) != std::string::npos)
      << "a program remains for the other copy: the holder gave back a count it had read before";
  const auto otherEnding = other->Wait(kLongWait);
  ASSERT_TRUE(otherEnding) << other->Output();
  EXPECT_EQ(otherEnding->exitStatus, 0);
  EXPECT_EQ(other->Output(), M1(-1) + M2() + M4() + M5(1));
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
}

// Every open of a run is interrupted once (EINTR) before it goes through: the run is the same as
// without interruptions.
TEST(LaunchTest, InterruptedOpensAreRepeated) {
  if (kProgramEmulated) GTEST_SKIP() << "strace would see the emulator's calls";
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  auto copy = StartCopy(directory, OutputKind::File,
                        ChildOptions{.traceOptions = {"-e", "trace=open", "-e", "signal=none", "-e",
                                                      "inject=open:error=EINTR:when=1+2"}});
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_EQ(copy->Output(), ShortRun(1));
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));

  // Each interrupted open of a name in the directory is made again at once. (Under the
  // sanitizers their own opens take some of the interruptions.)
  std::vector<std::string> opens;
  for (const auto& line : copy->TracedCalls()) {
    if (line.starts_with("open(")) opens.push_back(line);
  }
  const auto name = [](const std::string& line) { return line.substr(0, line.find(',')); };
  int interrupted = 0;
  for (std::size_t i = 0; i < opens.size(); ++i) {
    if (opens[i].starts_with("open(\"/") || opens[i].find("EINTR") == std::string::npos) continue;
    ++interrupted;
    ASSERT_LT(i + 1, opens.size()) << opens[i];
    EXPECT_EQ(name(opens[i + 1]), name(opens[i])) << opens[i];
  }
  EXPECT_GE(interrupted, 5);
}

TEST(LaunchTest, WaitsSilentlyWhileTheCounterLockIsHeld) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  directory.Write("cur.mutex", "");
  auto copy = StartCopy(directory, OutputKind::Terminal);
  EXPECT_FALSE(
      copy->WaitForOutput([](const std::string& output) { return !output.empty(); }, kQuietWindow));
  EXPECT_FALSE(directory.Exists("cur.dat"));
  EXPECT_TRUE(copy->Running());

  directory.Remove("cur.mutex");
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_EQ(copy->Output(), ShortRun(1));
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
}

TEST(LaunchTest, CounterFileVanishingUnderTheHolderStopsIt) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  auto copy = StartCopy(directory, OutputKind::Terminal);
  ASSERT_TRUE(copy->WaitForOutputContaining(M3(2), 1, kLongWait)) << copy->Output();

  directory.Remove("cur.dat");
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 2);
  const std::string output = copy->Output();
  // The plain open in the loop fails; nothing recreates the file.
  const auto report = output.rfind("Runtime error");
  ASSERT_NE(report, std::string::npos) << output;
  EXPECT_TRUE(ReportAtEnd(2, 1).Matches(output.substr(report))) << output.substr(report);
  const std::string progress = output.substr(0, report);
  EXPECT_TRUE(IsStartOfLoop(progress, M1(2) + M2(), M3(2)));
  EXPECT_TRUE(progress.ends_with(M3(2)));
  EXPECT_FALSE(directory.Exists("cur.dat"));
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_FALSE(directory.Exists("cur.mutex"));
}

// A limit file that cannot be used stops the copy before anything else happens.
struct BadLimitCase {
  const char* name;
  const char* limit;  // nullptr: missing
  int status;
};

void PrintTo(const BadLimitCase& param, std::ostream* out) {
  *out << param.name;
}

class BadLimitTest : public testing::TestWithParam<BadLimitCase> {};

TEST_P(BadLimitTest, StopsWithReportAndNoTrace) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  if (param.limit) directory.Write("cnt.dat", param.limit);
  auto copy = StartCopy(directory, OutputKind::File);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, param.status);
  // The whole output is the report: no progress line before it.
  EXPECT_TRUE(ReportAtEnd(param.status, 1).Matches(copy->Output())) << copy->Output();
  EXPECT_EQ(FileCount(directory), param.limit ? 1 : 0);
  EXPECT_EQ(copy->ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Limits, BadLimitTest,
                         testing::Values(BadLimitCase{"Missing", nullptr, 2},
                                         BadLimitCase{"LettersAfterDigits", "12abc\n", 106},
                                         BadLimitCase{"PunctuationAfterDigits", "7;x\n", 106}),
                         [](const auto& info) { return std::string(info.param.name); });

// Interrupt, terminate and hang-up end a waiting copy at once: no report, buffered output lost,
// lock files left behind.
class SignalTest : public testing::TestWithParam<int> {};

TEST_P(SignalTest, EndsTheHolderWithoutReportOrCleanUp) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  auto copy = StartCopy(directory, OutputKind::File);
  // Two pieces reached the file: the copy holds the main lock and keeps writing M3.
  ASSERT_TRUE(copy->WaitForOutput([](const std::string& output) { return output.size() >= 512; },
                                  kLongWait));
  copy->Signal(GetParam());
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_FALSE(ending->exited);
  EXPECT_EQ(ending->signal, GetParam());
  const std::string output = copy->Output();
  EXPECT_EQ(output.size() % 256, 0u);
  EXPECT_TRUE(IsStartOfLoop(output, M1(2) + M2(), M3(2)));
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_EQ(directory.Read("cur.dat"), "2\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// How the output of a short run reaches the OS.
struct WritesCase {
  const char* name;
  OutputKind output;
  std::vector<long> sizes;
};

void PrintTo(const WritesCase& param, std::ostream* out) {
  *out << param.name;
}

class WritesTest : public testing::TestWithParam<WritesCase> {};

TEST_P(WritesTest, OutputReachesTheSystemInWholeLinesOrPieces) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  auto copy = StartCopy(directory, param.output, ChildOptions{.traceWrites = true});
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_EQ(copy->Output(), ShortRun(1));
  EXPECT_EQ(copy->WriteSizes(1), param.sizes);
}

const long kRunSize = static_cast<long>(ShortRun(1).size());

INSTANTIATE_TEST_SUITE_P(Outputs, WritesTest,
                         testing::Values(
                             // A terminal gets each line in one write at its line end.
                             WritesCase{
                                 "Terminal",
                                 OutputKind::Terminal,
                                 {static_cast<long>(M1(0).size()), static_cast<long>(M2().size()),
                                  static_cast<long>(M4().size()), static_cast<long>(M5(1).size())}},
                             // Anything else gets a full buffer, then the rest at the end.
                             WritesCase{"File", OutputKind::File, {256, kRunSize - 256}},
                             WritesCase{"Pipe", OutputKind::Pipe, {256, kRunSize - 256}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many copies at once, limit 4. Every launch takes a unit (4 - 20 = -16 once all have recorded);
// a holder leaves only after reading 0 or less and then gives back exactly one unit, so once the
// count has first fallen to 0 it never rises above 1 again. The count settles at 1 when 17 copies
// have ended: the next holder then waits for ever, with two copies queued behind it.
TEST(LaunchTest, ManyCopiesLoseNoUpdate) {
  constexpr int kCopies = 20;
  constexpr int kEnded = 17;
  ScratchDirectory directory;
  directory.Write("cnt.dat", "4\n");
  std::vector<std::unique_ptr<ChildProcess>> copies;
  for (int i = 0; i < kCopies; ++i) copies.push_back(StartCopy(directory, OutputKind::File));

  const auto endedCount = [&] {
    int ended = 0;
    for (auto& copy : copies) ended += copy->Running() ? 0 : 1;
    return ended;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!(endedCount() >= kEnded &&
           WaitForContent(directory, "cur.dat", "1\n", std::chrono::milliseconds(0)))) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << endedCount() << " ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // polling interval only
  }
  // The state is final: nothing more ends.
  std::this_thread::sleep_for(kQuietWindow);  // observation window, not synchronisation
  EXPECT_EQ(endedCount(), kEnded);
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_TRUE(directory.Exists("base.mutex"));

  int lastUnitReturned = 0;
  std::map<int, int> recorded;  // M1 value -> copies
  for (auto& copy : copies) {
    if (copy->Running()) continue;
    const auto ending = copy->Wait();
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->exitStatus, 0);
    const std::string output = copy->Output();
    const auto run = ParseFinishedRun(output);
    ASSERT_TRUE(run) << output;
    const auto [m1, m5] = *run;
    EXPECT_GE(m1, 4 - kCopies);
    EXPECT_LE(m1, 3);
    EXPECT_GE(m5, 5 - kCopies);
    EXPECT_LE(m5, 1);
    ++recorded[m1];
    if (m5 == 1) ++lastUnitReturned;
  }
  // The first three launches see 4, 3, 2; the count never comes back there.
  for (int value : {3, 2, 1}) EXPECT_LE(recorded[value], 1) << value;
  EXPECT_GE(lastUnitReturned, 1);
}

// Whether the program is a 32-bit one (i386): its pointers fill half a word of ptrace.
bool ProgramOf32Bits() {
  std::ifstream program(LAUNCH_LIMITER_PROGRAM_FILE, std::ios::binary);
  char header[5] = {};
  program.read(header, sizeof header);
  return header[4] == 1;  // ELFCLASS32
}

// The address of runtime::BlockStack in the running copy: from the program's symbols, moved by
// where the loader put the program when it is position-independent (the sanitizer build).
std::uintptr_t BlockStackAddress(pid_t copy) {
  std::uintptr_t address = 0;
  const std::string command = std::string("nm '") + LAUNCH_LIMITER_PROGRAM_FILE + "'";
  if (FILE* symbols = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, symbols) != nullptr) {
      if (std::string_view(line).ends_with(" _ZN7runtime10BlockStackE\n"))
        address = std::stoul(line, nullptr, 16);
    }
    pclose(symbols);
  }
  std::ifstream program(LAUNCH_LIMITER_PROGRAM_FILE, std::ios::binary);
  unsigned char header[18] = {};
  program.read(reinterpret_cast<char*>(header), sizeof header);
  if (header[16] == 3) {  // ET_DYN: the first mapping of the program is its base
    std::ifstream maps("/proc/" + std::to_string(copy) + "/maps");
    std::string mapping;
    std::getline(maps, mapping);
    address += std::stoul(mapping, nullptr, 16);
  }
  return address;
}

// No instruction of the wait runs with the counter lock held and no protected block active: a
// fault signal there would stop the copy with the lock left behind. The copy (limit 1, so the
// wait has one pass) runs to the moment it holds the main lock, then goes on one instruction at
// a time until the wait's pass has deleted the counter lock; at every instruction at which that
// lock exists, BlockStack must not be empty.
TEST(LaunchTest, TheWaitHoldsTheCounterLockOnlyInsideItsBlock) {
  if (kProgramEmulated) GTEST_SKIP() << "ptrace would step the emulator, not the program";
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  const pid_t copy = fork();
  ASSERT_GE(copy, 0);
  if (copy == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere < 0 || dup2(nowhere, 1) < 0 || chdir(directory.path().c_str()) != 0) _exit(120);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    const std::string program = LAUNCH_LIMITER_PROGRAM_FILE;
    execl(program.c_str(), program.c_str(), nullptr);
    _exit(121);
  }
  int status = 0;
  ASSERT_EQ(waitpid(copy, &status, 0), copy);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the copy did not start";
  ptrace(PTRACE_SETOPTIONS, copy, nullptr, PTRACE_O_EXITKILL);
  const std::uintptr_t blockStack = BlockStackAddress(copy);
  const std::uint64_t pointerBits = ProgramOf32Bits() ? 0xFFFFFFFFu : ~std::uint64_t{0};
  ASSERT_NE(blockStack, 0u);
  const auto exists = [&](const char* name) { return directory.Exists(name); };
  // To the main lock, from one system call to the next.
  while (!exists("base.mutex")) {
    ASSERT_EQ(ptrace(PTRACE_SYSCALL, copy, nullptr, nullptr), 0);
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the copy ended before it took the main lock";
  }
  bool lockSeen = false;
  long steps = 0;
  std::vector<std::uintptr_t> unprotected;
  for (;;) {
    const bool held = exists("cur.mutex");
    if (lockSeen && !held) break;
    lockSeen = lockSeen || held;
    const auto word =
        static_cast<std::uint64_t>(ptrace(PTRACE_PEEKDATA, copy, blockStack, nullptr));
    if (held && (word & pointerBits) == 0) {
      user_regs_struct registers;
      ptrace(PTRACE_GETREGS, copy, nullptr, &registers);
      unprotected.push_back(registers.rip);
    }
    ASSERT_EQ(ptrace(PTRACE_SINGLESTEP, copy, nullptr, nullptr), 0);
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the copy ended inside the wait";
    ++steps;
  }
  kill(copy, SIGKILL);
  waitpid(copy, &status, 0);
  EXPECT_GT(steps, 0);
  EXPECT_TRUE(unprotected.empty()) << unprotected.size() << " instructions, the first at "
                                   << std::hex << (unprotected.empty() ? 0 : unprotected[0]);
}

}  // namespace
