// Faults from outside the program: failing system calls (injected by strace), closed standard
// handles, fault signals and lock files removed by hand. Whatever fails, the count stays a number
// that no launch has lost, a normal end means that everything was done, and no copy spins for
// ever on a lock of its own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/report_calls.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace test_support;

// The kinds of system call the program's file work makes, as strace names them.
const char* const kFileCalls[] = {"open", "read", "write", "close", "unlink", "ftruncate"};

// The name of each system call in an strace listing, in order.
std::vector<std::string> CallsOf(const std::string& listing) {
  std::vector<std::string> calls;
  const Pattern call("^(?:\\d+ +)?([a-z_0-9]+)\\(");
  for (const auto& line : LinesOf(listing)) {
    if (const auto match = call.Search(line)) calls.push_back((*match)[1]);
  }
  return calls;
}

struct TracedRun {
  std::optional<Ending> ending;  // nothing: it did not end in time and was killed
  std::string output;
  std::string listing;  // strace's, of the file calls
  bool injected = false;
};

// Runs `program` with `arguments` in `directory` under strace with the given injections. A run
// that overruns its generous deadline is killed with everything it started: the child is the
// leader of a process group of its own.
TracedRun RunTraced(const ScratchDirectory& directory, const std::vector<std::string>& injections,
                    OutputKind output = OutputKind::File) {
  ScratchDirectory traceDirectory;
  const std::string tracePath = traceDirectory.PathOf("trace");
  std::string traced = "trace=";
  for (const char* call : kFileCalls) traced += std::string(call) + ",";
  traced.pop_back();
  ChildOptions options{
      .program = "strace",
      .arguments = {"-f", "-qq", "-o", tracePath, "-e", traced, "-e", "signal=none"}};
  for (const auto& injection : injections) {
    options.arguments.push_back("-e");
    options.arguments.push_back("inject=" + injection);
  }
  options.arguments.push_back(LAUNCH_LIMITER_PROGRAM);
  auto child = StartCopy(directory, output, options);
  TracedRun run;
  run.ending = child->Wait(kLongWait);
  if (!run.ending) {
    kill(-child->pid(), SIGKILL);
    child->KillAndReap();
  }
  run.output = child->Output();
  run.listing = ReadWholeFile(tracePath);
  const auto injected = run.listing.find("(INJECTED)");
  run.injected = injected != std::string::npos;
  // The count of calls before the program's own ones is taken once; a failure injected before
  // them would test the start-up of the C library or of a sanitizer instead.
  if (run.injected && injected < run.listing.find("open(\"cnt.dat\"")) {
    ADD_FAILURE() << "failure injected before the program's own calls:\n" << run.listing;
  }
  return run;
}

// How many calls of each kind the process makes before the program's own first one, the open of
// "cnt.dat": the C library's start-up, and in a sanitizer build the dynamic loader and the
// sanitizer runtime, make calls of the same kinds first.
const std::map<std::string, int>& CallsBeforeTheProgram() {
  static const std::map<std::string, int> counts = [] {
    ScratchDirectory directory;  // no "cnt.dat": the program stops at that very open
    const TracedRun run = RunTraced(directory, {});
    std::map<std::string, int> before;
    for (const char* call : kFileCalls) before[call] = 0;
    const auto calls = CallsOf(run.listing);
    const auto marker = run.listing.find("open(\"cnt.dat\"");
    EXPECT_NE(marker, std::string::npos) << run.listing;
    const auto markerLine = CallsOf(run.listing.substr(0, marker)).size();
    for (std::size_t i = 0; i < markerLine && i < calls.size(); ++i) ++before[calls[i]];
    return before;
  }();
  return counts;
}

// An injection that fails the n-th call of a kind made by the program itself (from 1).
std::string Failing(const std::string& call, const std::string& error, int n) {
  return call + ":error=" + error + ":when=" + std::to_string(CallsBeforeTheProgram().at(call) + n);
}

// A directory for one launch with limit `limit`, and "cur.dat" holding `counter` (nullptr: none).
void Prepare(const ScratchDirectory& directory, const char* limit, const char* counter) {
  directory.Write("cnt.dat", limit);
  if (counter) directory.Write("cur.dat", counter);
}

// Whether output is `progress` followed by the report of `code` (or nothing, without a code).
bool IsProgressThenReport(const std::string& output, const std::string& progress, int code) {
  if (output.compare(0, progress.size(), progress) != 0) return false;
  const std::string rest = output.substr(std::min(output.size(), progress.size()));
  return code == 0 ? rest.empty() : AnyReportAtEnd(code).Matches(rest);
}

// --- One injected failure, and exactly what it leaves -----------------------------------------

struct InjectedCase {
  const char* name;
  const char* counter;  // "cur.dat" before; nullptr: a first launch; the limit is always 1
  const char* call;
  const char* error;
  int n;                 // which of the program's calls of that kind fails
  int status;            // exit status
  bool report;           // whether the run-time error report follows the progress lines
  const char* progress;  // the progress output; "cut": the first 256 bytes of a short run;
                         // "whole": all of it
  const char* after;     // "cur.dat" afterwards; nullptr: absent
  bool counterLock;      // "cur.mutex" left behind
  bool mainLock;         // "base.mutex" left behind
};

void PrintTo(const InjectedCase& param, std::ostream* out) {
  *out << param.call << " number " << param.n << " fails with " << param.error;
}

class InjectedFailureTest : public testing::TestWithParam<InjectedCase> {};

// strace follows the program's own system calls only when it runs directly.
constexpr const char* kEmulatedCalls =
    "under an emulator strace sees the emulator's system calls, not the program's";

TEST_P(InjectedFailureTest, LeavesExactlyWhatTheFailureExplains) {
  if (kProgramEmulated) GTEST_SKIP() << kEmulatedCalls;
  const auto& param = GetParam();
  ScratchDirectory directory;
  Prepare(directory, "1\n", param.counter);
  const TracedRun run = RunTraced(directory, {Failing(param.call, param.error, param.n)});
  ASSERT_TRUE(run.ending) << "did not end:\n" << run.listing;
  EXPECT_TRUE(run.injected) << run.listing;
  EXPECT_TRUE(run.ending->exited);
  EXPECT_EQ(run.ending->exitStatus, param.status) << run.listing;
  const std::string progress = std::string(param.progress) == "cut" ? ShortRun(1).substr(0, 256)
                               : std::string(param.progress) == "whole"
                                   ? ShortRun(1)
                                   : std::string(param.progress);
  EXPECT_TRUE(IsProgressThenReport(run.output, progress, param.report ? param.status : 0))
      << run.output;
  if (param.after) {
    EXPECT_EQ(directory.Read("cur.dat"), param.after);
  } else {
    EXPECT_FALSE(directory.Exists("cur.dat"));
  }
  EXPECT_EQ(directory.Exists("cur.mutex"), param.counterLock);
  EXPECT_EQ(directory.Exists("base.mutex"), param.mainLock);
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

// The open of "cur.dat" that records the launch (the third open) fails for a reason other than
// the file's absence: the copy stops with that code, the count it could not read untouched and
// the counter lock held.
INSTANTIATE_TEST_SUITE_P(OnlyMissingCounterIsCreated, InjectedFailureTest,
                         testing::Values(InjectedCase{"NoHandleInTheSystem", "-5\n", "open",
                                                      "ENFILE", 3, 4, true, "", "-5\n", true,
                                                      false},
                                         InjectedCase{"AccessRefused", "-5\n", "open", "EACCES", 3,
                                                      5, true, "", "-5\n", true, false},
                                         InjectedCase{"InputOutputError", "-5\n", "open", "EIO", 3,
                                                      101, true, "", "-5\n", true, false}),
                         kCaseName);

// The counter file is rewritten in place: a failed write leaves the number before it, and a
// failed truncation leaves the new number, which the reader finds before the old tail.
INSTANTIATE_TEST_SUITE_P(
    CounterRewrittenInPlace, InjectedFailureTest,
    testing::Values(InjectedCase{"RecordingDiskFull", "1\n", "write", "ENOSPC", 1, 101, true, "",
                                 "1\n", true, false},
                    InjectedCase{"RecordingQuotaExceeded", "1\n", "write", "EDQUOT", 1, 101, true,
                                 "", "1\n", true, false},
                    InjectedCase{"RecordingInputOutputError", "1\n", "write", "EIO", 1, 101, true,
                                 "", "1\n", true, false},
                    InjectedCase{"GivingBackDiskFull", "1\n", "write", "ENOSPC", 2, 101, true,
                                 "Фиксируем факт запуска, программ осталось: 0\n"
                                 "Пытаемся захватить основной мьютекс ...\n",
                                 "0\n", true, true},
                    InjectedCase{"TruncationFails", "1 and more\n", "ftruncate", "EIO", 1, 101,
                                 true, "", "0\nand more\n", true, false}),
    kCaseName);

// A counter file created by this copy that cannot be written is deleted again: the next copy
// creates it from the limit instead of reading an empty file as 0.
INSTANTIATE_TEST_SUITE_P(CreatedCounterDeletedWhenUnwritten, InjectedFailureTest,
                         testing::Values(InjectedCase{"DiskFull", nullptr, "write", "ENOSPC", 1,
                                                      101, true, "", nullptr, true, false},
                                         InjectedCase{"InputOutputError", nullptr, "write", "EIO",
                                                      1, 101, true, "", nullptr, true, false},
                                         InjectedCase{"TruncationFails", nullptr, "ftruncate",
                                                      "EIO", 1, 101, true, "", nullptr, true,
                                                      false}),
                         kCaseName);

// The four releases of a complete launch: "cur.mutex" after recording, in the waiting loop and
// after the give-back, then "base.mutex". A release that fails stops the copy with the mapped
// code and the report, instead of spinning on its own lock or ending silently with it held.
// An interrupted release is repeated.
INSTANTIATE_TEST_SUITE_P(
    FailedReleaseStops, InjectedFailureTest,
    testing::Values(InjectedCase{"RecordingRelease", "1\n", "unlink", "EIO", 1, 101, true,
                                 "Фиксируем факт запуска, программ осталось: 0\n", "0\n", true,
                                 false},
                    InjectedCase{"WaitingLoopRelease", "1\n", "unlink", "EIO", 2, 101, true,
                                 "Фиксируем факт запуска, программ осталось: 0\n"
                                 "Пытаемся захватить основной мьютекс ...\n",
                                 "0\n", true, true},
                    InjectedCase{"GiveBackRelease", "1\n", "unlink", "EPERM", 3, 1, true,
                                 "Фиксируем факт запуска, программ осталось: 0\n"
                                 "Пытаемся захватить основной мьютекс ...\n",
                                 "1\n", true, true},
                    InjectedCase{"MainLockRelease", "1\n", "unlink", "EACCES", 4, 5, true,
                                 "Фиксируем факт запуска, программ осталось: 0\n"
                                 "Пытаемся захватить основной мьютекс ...\n"
                                 "Достигнут предел программ\n",
                                 "1\n", false, true},
                    InjectedCase{"InterruptedRelease", "1\n", "unlink", "EINTR", 1, 0, false,
                                 "Фиксируем факт запуска, программ осталось: 0\n"
                                 "Пытаемся захватить основной мьютекс ...\n"
                                 "Достигнут предел программ\n"
                                 "Освобождаем основной мьютекс, увеличиваем счетчик программ: 1\n",
                                 "1\n", false, false}),
    kCaseName);

// ENODATA from the create of a lock file: a replica asked about a lock file that another client
// is creating. The copy tries again, as while the file exists, and the launch completes (the
// second open is the counter lock's create, the fifth the main lock's). From the open of
// "cur.dat", which no other client creates under the counter lock, it is a failure like any other.
INSTANTIATE_TEST_SUITE_P(NameInFlux, InjectedFailureTest,
                         testing::Values(InjectedCase{"CounterLockCreate", "1\n", "open", "ENODATA",
                                                      2, 0, false, "whole", "1\n", false, false},
                                         InjectedCase{"MainLockCreate", "1\n", "open", "ENODATA", 5,
                                                      0, false, "whole", "1\n", false, false},
                                         InjectedCase{"CounterOpen", "1\n", "open", "ENODATA", 3,
                                                      61, true, "", "1\n", true, false}),
                         kCaseName);

// An ENODATA that lasts: the copy tries again a bounded number of times, then stops with the code
// and the report, holding nothing and having recorded nothing.
TEST(NameInFluxTest, LastingNoDataAtALockCreateStopsTheCopy) {
  if (kProgramEmulated) GTEST_SKIP() << kEmulatedCalls;
  ScratchDirectory directory;
  Prepare(directory, "1\n", "1\n");
  const std::string injection = Failing("open", "ENODATA", 2) + "+";
  const TracedRun run = RunTraced(directory, {injection});
  ASSERT_TRUE(run.ending) << "did not end";
  EXPECT_TRUE(run.ending->exited);
  EXPECT_EQ(run.ending->exitStatus, 61);
  EXPECT_TRUE(AnyReportAtEnd(61).Matches(run.output)) << run.output;
  EXPECT_GT(Occurrences(run.listing, "open(\"cur.mutex\""), 1) << "not tried again";
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));
}

// Reads and writes that the kernel turns back as interrupted (EINTR) or as busy (EAGAIN: a
// non-blocking handle, such as a parent's full pipe) are made again at once: the launch completes
// as if nothing had happened. The second read is the counter's, the first write the counter's
// rewrite, the fourth the progress lines at exit.
INSTANTIATE_TEST_SUITE_P(
    ReadAndWriteRepeated, InjectedFailureTest,
    testing::Values(InjectedCase{"CounterReadBusy", "1\n", "read", "EAGAIN", 2, 0, false, "whole",
                                 "1\n", false, false},
                    InjectedCase{"CounterReadInterrupted", "1\n", "read", "EINTR", 2, 0, false,
                                 "whole", "1\n", false, false},
                    InjectedCase{"CounterWriteBusy", "1\n", "write", "EAGAIN", 1, 0, false, "whole",
                                 "1\n", false, false},
                    InjectedCase{"CounterWriteInterrupted", "1\n", "write", "EINTR", 1, 0, false,
                                 "whole", "1\n", false, false},
                    InjectedCase{"OutputWriteBusy", "1\n", "write", "EAGAIN", 4, 0, false, "whole",
                                 "1\n", false, false},
                    InjectedCase{"OutputWriteInterrupted", "1\n", "write", "EINTR", 4, 0, false,
                                 "whole", "1\n", false, false}),
    kCaseName);

// The last write of standard output, at the end of the process, fails (the fifth write of a first
// launch, the fourth of a complete one): the first 256 bytes arrived, the rest is lost, and the
// status says so. No report: it would go to the output that failed.
INSTANTIATE_TEST_SUITE_P(
    OutputLostAtExit, InjectedFailureTest,
    testing::Values(InjectedCase{"FirstLaunchDiskFull", nullptr, "write", "ENOSPC", 5, 101, false,
                                 "cut", "1\n", false, false},
                    InjectedCase{"CompleteLaunchInputOutputError", "1\n", "write", "EIO", 4, 101,
                                 false, "cut", "1\n", false, false}),
    kCaseName);

// --- Every call, one at a time ------------------------------------------------------------------

// For each kind of call and every n until a launch completes without reaching an n-th call, the
// n-th call of that kind fails. Every run ends; a status of 0 comes only with everything done;
// "cur.dat", wherever it exists, holds a number that no launch lost; every address of a report
// is a call, on a source line, in the routine that made it.
class SweepTest : public testing::TestWithParam<std::tuple<bool, const char*>> {};

TEST_P(SweepTest, EveryFailureEndsTheRunAndKeepsTheCount) {
  if (kProgramEmulated) GTEST_SKIP() << kEmulatedCalls;
  const auto [firstLaunch, call] = GetParam();
  static const Disassembly code(LAUNCH_LIMITER_PROGRAM_FILE);
  for (int n = 1;; ++n) {
    SCOPED_TRACE(std::string(call) + " number " + std::to_string(n));
    ASSERT_LE(n, 64) << "more calls of this kind than a launch makes";
    ScratchDirectory directory;
    Prepare(directory, "1\n", firstLaunch ? nullptr : "1\n");
    const TracedRun run = RunTraced(directory, {Failing(call, "EIO", n)});
    ASSERT_TRUE(run.ending) << "did not end:\n" << run.listing;
    ASSERT_TRUE(run.ending->exited) << "signal " << run.ending->signal;
    if (directory.Exists("cur.dat")) {
      const std::string count = directory.Read("cur.dat");
      EXPECT_TRUE(count == "0\n" || count == "1\n") << count;
    }
    if (run.ending->exitStatus != 0 && AnyReportAtEnd(run.ending->exitStatus).FoundIn(run.output)) {
      ExpectReportAddressesNameTheirCalls(LAUNCH_LIMITER_PROGRAM_FILE, code, run.output);
    }
    if (run.ending->exitStatus == 0) {
      EXPECT_EQ(directory.Read("cur.dat"), "1\n") << run.listing;
      EXPECT_FALSE(directory.Exists("cur.mutex")) << run.listing;
      EXPECT_FALSE(directory.Exists("base.mutex")) << run.listing;
      EXPECT_EQ(run.output, ShortRun(1)) << run.listing;
      if (!run.injected) break;  // no n-th call: the launch is complete
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, SweepTest,
                         testing::Combine(testing::Bool(), testing::ValuesIn(kFileCalls)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "FirstLaunch_"
                                                                      : "CompleteLaunch_") +
                                  std::get<1>(info.param);
                         });

// --- Closed standard handles ----------------------------------------------------------------

// The copy starts with some of handles 0 to 2 closed (shell redirections). The files it opens
// never take their place: in the record of its calls, every open of a file of its directory
// gives a handle above 2, and /dev/null fills the closed handles, and only those; "cur.dat" holds
// its number only, and a closed standard output ends the copy with 101, since its progress lines
// could not be written. The record is strace's, or the emulator's own where the program runs
// emulated (there only with standard error open).
struct ClosedCase {
  const char* name;
  const char* closing;  // shell redirections
  std::vector<int> closed;
  int status;
};

void PrintTo(const ClosedCase& param, std::ostream* out) {
  *out << param.closing;
}

class ClosedHandlesTest : public testing::TestWithParam<ClosedCase> {};

// The successful opens of a record of calls (strace's or qemu's): the name, the handle.
std::vector<std::pair<std::string, int>> OpensOf(const std::string& record) {
  static const std::regex open(R"re(\bopen(at)?\((AT_FDCWD, ?)?"([^"]*)".*\) += (\d+))re");
  std::vector<std::pair<std::string, int>> opens;
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, open)) opens.emplace_back(match[3], std::stoi(match[4]));
  }
  return opens;
}

TEST_P(ClosedHandlesTest, FilesNeverLandOnAStandardHandle) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  Prepare(directory, "1\n", nullptr);
  ChildOptions options{.program = "/bin/sh"};
  // The emulator writes its record of the program's calls to its standard error, where that is
  // open: any file of its own would take the place of a closed handle.
  const bool emulatorRecords =
      kProgramEmulated && !param.closed.empty() && param.closed.back() != 2;
  if (kProgramEmulated) {
    options.arguments = {
        "-c", std::string(emulatorRecords ? "QEMU_STRACE=1 " : "") + "exec \"$0\" " + param.closing,
        LAUNCH_LIMITER_PROGRAM};
  } else {
    // strace has its record open before the shell closes the handles; it follows the exec.
    options.traceOptions = {"-f", "-e", "trace=open,openat", "-e", "signal=none"};
    options.arguments = {"-c", std::string("exec \"$0\" ") + param.closing, LAUNCH_LIMITER_PROGRAM};
  }
  auto copy = StartCopy(directory, OutputKind::File, options);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, param.status);
  if (param.status == 0) {
    EXPECT_EQ(copy->Output(), ShortRun(1));
  }
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));

  if (kProgramEmulated && !emulatorRecords) {
    GTEST_SKIP() << "under the emulator no record of the calls without a standard error";
  }
  std::string calls;
  if (kProgramEmulated) {
    calls = copy->ErrorOutput();
  } else {
    // The program's calls: those after the shell's exec of it.
    for (const std::string& line : copy->TracedCalls()) {
      if (line.find("execve(") != std::string::npos) calls.clear();
      calls += line + "\n";
    }
  }
  std::vector<int> filled;
  bool limitOpened = false;
  for (const auto& [name, handle] : OpensOf(calls)) {
    if (name == "/dev/null") {
      filled.push_back(handle);
    } else if (!name.starts_with('/')) {
      // The program's own files, in its directory. (A hosted build's loader and sanitizer
      // runtime open libraries and /proc records by absolute names before the program starts,
      // and close them again.)
      EXPECT_GT(handle, 2) << name << " opened onto a standard handle\n" << calls;
      limitOpened |= name == "cnt.dat";
    }
  }
  EXPECT_TRUE(limitOpened) << "no open of cnt.dat in the record\n" << calls;
  // Natively exactly the closed handles are filled; under the emulator some may hold its own
  // files already.
  for (int handle : filled) {
    EXPECT_NE(std::find(param.closed.begin(), param.closed.end(), handle), param.closed.end())
        << "/dev/null onto the open handle " << handle << "\n"
        << calls;
  }
  if (!kProgramEmulated) {
    EXPECT_EQ(filled, param.closed) << calls;
  }
}

INSTANTIATE_TEST_SUITE_P(Handles, ClosedHandlesTest,
                         testing::Values(ClosedCase{"Input", "<&-", {0}, 0},
                                         ClosedCase{"Output", ">&-", {1}, 101},
                                         ClosedCase{"Error", "2>&-", {2}, 0},
                                         ClosedCase{"InputAndOutput", "<&- >&-", {0, 1}, 101},
                                         ClosedCase{"InputAndError", "<&- 2>&-", {0, 2}, 0},
                                         ClosedCase{"All", "<&- >&- 2>&-", {0, 1, 2}, 101}),
                         kCaseName);

// --- Locks held by others ---------------------------------------------------------------------

// Waits until the output has stopped growing for a quiet window.
void WaitForQuiet(ChildProcess& copy) {
  std::string last;
  do {
    last = copy.Output();
  } while (copy.WaitForOutput([&](const std::string& now) { return now != last; }, kQuietWindow));
}

// A fault signal reaches the holder of the main lock while it waits in the loop for "cur.mutex",
// which someone else holds. The signal stops it with 216 and the report; the cleanup of the loop
// leaves the other holder's lock in place.
TEST(ForeignLockTest, FaultSignalLeavesACounterLockTheCopyDoesNotHold) {
  ScratchDirectory directory;
  Prepare(directory, "3\n", nullptr);
  auto copy = StartCopy(directory, OutputKind::Terminal);
  ASSERT_TRUE(copy->WaitForOutputContaining(M3(2), 1, kLongWait)) << copy->Output();
  ASSERT_TRUE(TakeCounterLock(directory));
  // The copy ends the pass it is in, then spins in Lock: no further line comes.
  WaitForQuiet(*copy);
  copy->Signal(SIGSEGV);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 216);
  const std::string output = copy->Output();
  const auto report = output.rfind("Runtime error");
  ASSERT_NE(report, std::string::npos) << output;
  EXPECT_TRUE(AnyReportAtEnd(216).Matches(output.substr(report))) << output;
  EXPECT_TRUE(directory.Exists("cur.mutex"));
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_EQ(directory.Read("cur.dat"), "2\n");
}

// A fault signal that strikes while the waiting loop releases the counter lock, before the lock
// file is gone: the release is interrupted (strace fails the copy's second unlink, that of the
// first pass, with EINTR and sends SIGSEGV with it). The copy stops with 216 and the report, and
// still leaves only the main lock: a counter lock left here would hold every other copy for ever.
TEST(ForeignLockTest, FaultSignalWhileTheLoopReleasesTheCounterLockStillReleasesIt) {
  if (kProgramEmulated) GTEST_SKIP() << kEmulatedCalls;
  ScratchDirectory directory;
  Prepare(directory, "2\n", nullptr);
  const std::string injection = "unlink:error=EINTR:signal=SIGSEGV:when=" +
                                std::to_string(CallsBeforeTheProgram().at("unlink") + 2);
  const TracedRun run = RunTraced(directory, {injection});
  ASSERT_TRUE(run.ending) << "still running";
  ASSERT_TRUE(run.injected) << run.listing;
  EXPECT_TRUE(run.ending->exited) << "signal " << run.ending->signal;
  EXPECT_EQ(run.ending->exitStatus, 216);
  const auto report = run.output.rfind("Runtime error");
  ASSERT_NE(report, std::string::npos) << run.output;
  EXPECT_TRUE(AnyReportAtEnd(216).Matches(run.output.substr(report))) << run.output;
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
}

// A fault signal that strikes right after the waiting loop has deleted the counter lock file (the
// unlink of the first pass succeeds, and strace sends SIGSEGV with it): the release is recorded
// before the signal is handled, so the cleanup deletes nothing more. A second unlink there could
// delete the counter lock of another copy that took it in between.
TEST(ForeignLockTest, FaultSignalRightAfterTheLoopReleasedTheCounterLockReleasesNothingMore) {
  if (kProgramEmulated) GTEST_SKIP() << kEmulatedCalls;
  ScratchDirectory directory;
  Prepare(directory, "2\n", nullptr);
  const std::string injection =
      "unlink:signal=SIGSEGV:when=" + std::to_string(CallsBeforeTheProgram().at("unlink") + 2);
  const TracedRun run = RunTraced(directory, {injection});
  ASSERT_TRUE(run.ending) << "still running";
  EXPECT_TRUE(run.ending->exited) << "signal " << run.ending->signal;
  EXPECT_EQ(run.ending->exitStatus, 216);
  const auto report = run.output.rfind("Runtime error");
  ASSERT_NE(report, std::string::npos) << run.output;
  EXPECT_TRUE(AnyReportAtEnd(216).Matches(run.output.substr(report))) << run.output;
  std::size_t counterLockUnlinks = 0;
  for (const auto& line : LinesOf(run.listing)) {
    if (line.find("unlink(\"cur.mutex\")") != std::string::npos) ++counterLockUnlinks;
  }
  EXPECT_EQ(counterLockUnlinks, 2u) << run.listing;  // the recording step's and the first pass's
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_TRUE(directory.Exists("base.mutex"));
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
}

// A lock file that someone deleted by hand is released all the same: the copy ends normally.
TEST(ForeignLockTest, MainLockDeletedFromOutsideCountsAsReleased) {
  ScratchDirectory directory;
  Prepare(directory, "3\n", nullptr);
  auto copy = StartCopy(directory, OutputKind::Terminal);
  ASSERT_TRUE(copy->WaitForOutputContaining(M3(2), 1, kLongWait)) << copy->Output();
  directory.Remove("base.mutex");
  ASSERT_TRUE(TakeCounterLock(directory));
  directory.Write("cur.dat", "0\n");
  directory.Remove("cur.mutex");
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 0);
  EXPECT_TRUE(copy->Output().ends_with(M4() + M5(1))) << copy->Output();
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("base.mutex"));
  EXPECT_FALSE(directory.Exists("cur.mutex"));
}

}  // namespace
