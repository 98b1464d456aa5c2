// Failures, faults, signals and the run-time error report, seen from outside: the scenarios of
// runtime_probe (and the real program) run as children in fresh directories.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/fault_signal.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/probe_skips.hpp"
#include "tests/support/program_runs.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using test_support::AddressToLine;
using test_support::ChildOptions;
using test_support::ChildProcess;
using test_support::ExpectExitStatus;
using test_support::ExpectReport;
using test_support::Finished;
using test_support::FunctionAt;
using test_support::ListedSkip;
using test_support::OutputKind;
using test_support::Pattern;
using test_support::Report;
using test_support::RunProbe;
using test_support::RunProgram;
using test_support::ScenarioName;
using test_support::ScratchDirectory;

constexpr OutputKind kAllOutputKinds[] = {OutputKind::File, OutputKind::Pipe, OutputKind::Terminal};

const char* KindName(OutputKind kind) {
  switch (kind) {
    case OutputKind::File:
      return "file";
    case OutputKind::Pipe:
      return "pipe";
    case OutputKind::Terminal:
      return "terminal";
  }
  return "?";
}

// The directory of this source file: the sources that addr2line names are found from it.
std::string SourceDirectory() {
  const std::string file = __FILE__;
  return file.substr(0, file.rfind('/'));
}

// The number of the one line of the file that holds text.
int LineNumberOf(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  int found = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.find(text) == std::string::npos) continue;
    EXPECT_EQ(found, 0) << text << " stands twice in " << path;
    found = number;
  }
  EXPECT_NE(found, 0) << text << " is not in " << path;
  return found;
}

// Checks that addr2line puts address on the source line of file that holds text.
void ExpectSourceLine(const std::string& program, const std::string& address,
                      const std::string& sourcePath, const std::string& suffix,
                      const std::string& text) {
  const std::string where = AddressToLine(program, address);
  const std::string line = std::to_string(LineNumberOf(sourcePath, text));
  EXPECT_TRUE(Pattern("(^|/)" + suffix + ":" + line + "( |\n|$)").FoundIn(where))
      << "address " << address << " is at " << where << ", expected " << suffix << ":" << line;
}

const std::string kProbeSource = SourceDirectory() + "/programs/runtime_probe.cpp";

TEST(NormalEndTest, OutputHoldsTheLinesAndNothingAfter) {
  for (OutputKind kind : kAllOutputKinds) {
    SCOPED_TRACE(KindName(kind));
    const Finished run = RunProbe("normal", kind);
    ExpectExitStatus(run, 0);
    EXPECT_EQ(run.output, "first line\nsecond line\n");
    EXPECT_EQ(run.errors, "");
  }
}

TEST(UnhandledFailureTest, ProgressLinesThenTheFourLineReportOnEveryOutput) {
  std::string processEntryReturn;
  for (OutputKind kind : kAllOutputKinds) {
    SCOPED_TRACE(KindName(kind));
    const Finished run = RunProbe("missing-file", kind);
    ExpectExitStatus(run, 2);
    const std::string progress = "first line\nsecond line\n";
    ASSERT_EQ(run.output.substr(0, progress.size()), progress);
    const Report report = ExpectReport(run.output.substr(progress.size()), "2", 1);
    EXPECT_EQ(run.errors, "");
    if (report.frames.empty()) continue;
    if (processEntryReturn.empty()) processEntryReturn = report.frames[0];
    EXPECT_EQ(report.frames[0], processEntryReturn);
  }
}

// The location is the check of the failed operation; each frame line is the call, in its caller,
// of the routine before: each on the call's own line in the routine that made it, also where
// that call is the routine's last instruction.
TEST(UnhandledFailureTest, AddressesNameTheCallsOnTheirLinesInTheirRoutines) {
  struct Call {
    const char* line;  // text of the calling line, once in the probe's source
    const char* routine;
  };
  struct Case {
    const char* scenario;
    int status;
    std::vector<Call> calls;  // the location's, then each frame's but ProcessEntry's
  };
  const Case cases[] = {
      {"missing-file-one-level-down",
       2,
       {{"IoChecked(runtime::OpenForReading(MissingFile))",
         "(anonymous namespace)::OpenMissingFileOneLevelDown()"},
        {"  OpenMissingFileOneLevelDown();", "(anonymous namespace)::MissingFileOneLevelDown()"}}},
      {"stop-at-the-end",
       7,
       {{"runtime::StopOnRunTimeError(7);", "(anonymous namespace)::StopAtTheEndTwoLevelsDown()"},
        {"  StopAtTheEndTwoLevelsDown();", "(anonymous namespace)::StopAtTheEndOneLevelDown()"},
        {"  StopAtTheEndOneLevelDown();", "(anonymous namespace)::StopAtTheEnd()"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const Finished run = RunProbe(c.scenario);
    ExpectExitStatus(run, c.status);
    ASSERT_EQ(run.output.substr(0, 11), "first line\n");
    const Report report =
        ExpectReport(run.output.substr(11), std::to_string(c.status), c.calls.size());
    ASSERT_EQ(report.frames.size(), c.calls.size());
    std::vector<std::string> addresses = {report.location};
    addresses.insert(addresses.end(), report.frames.begin(), report.frames.end() - 1);
    for (std::size_t at = 0; at < c.calls.size(); ++at) {
      ExpectSourceLine(RUNTIME_PROBE_PROGRAM_FILE, addresses[at], kProbeSource,
                       "programs/runtime_probe.cpp", c.calls[at].line);
      EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, addresses[at]), c.calls[at].routine);
    }
    EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames.back()), "ProcessEntry");
  }
}

// On a terminal every progress line and every report line is its own write; elsewhere the
// progress lines go out first and the report follows in one piece.
TEST(UnhandledFailureTest, WritesOnTheHandleFollowTheLines) {
  struct Case {
    OutputKind kind;
    std::vector<long> sizes;
  };
  // "first line\n", "second line\n", "Runtime error 2 at $XXXXXXXX\n", two address lines, "\n".
  const Case cases[] = {{OutputKind::Terminal, {11, 12, 29, 12, 12, 1}},
                        {OutputKind::Pipe, {23, 29 + 12 + 12 + 1}},
                        {OutputKind::File, {23, 29 + 12 + 12 + 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    const Finished run = RunProbe("missing-file", c.kind, true);
    ExpectExitStatus(run, 2);
    EXPECT_EQ(run.writeSizes, c.sizes);
    EXPECT_TRUE(run.errorWriteSizes.empty()) << "nothing goes to standard error";
  }
}

TEST(UnhandledFailureTest, FrameLinesAreLimitedToNineOnATerminalAnd257Elsewhere) {
  const std::pair<OutputKind, std::size_t> cases[] = {
      {OutputKind::Terminal, 9}, {OutputKind::Pipe, 257}, {OutputKind::File, 257}};
  for (const auto& [kind, frames] : cases) {
    SCOPED_TRACE(KindName(kind));
    const Finished run = RunProbe("deep-recursion", kind);
    ExpectExitStatus(run, 3);
    ExpectReport(run.output, "3", frames);
  }
}

// Scenarios that end by themselves: the exit status, the progress lines, then the report (or
// none without reportCode).
struct Outcome {
  const char* scenario;
  int status;
  const char* progress;
  const char* reportCode;
  std::size_t frames;
};

// A case shows in test names and in ctest's list by its scenario, not as raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << outcome.scenario;
}

class OutcomeTest : public testing::TestWithParam<Outcome> {};

TEST_P(OutcomeTest, StatusOutputAndReport) {
  const Outcome& expected = GetParam();
  const Finished run = RunProbe(expected.scenario);
  if (const auto why = ListedSkip(expected.scenario, run)) GTEST_SKIP() << *why;
  ExpectExitStatus(run, expected.status);
  const std::string progress = expected.progress;
  if (expected.reportCode == nullptr) {
    EXPECT_EQ(run.output, progress);
  } else {
    ASSERT_EQ(run.output.substr(0, progress.size()), progress) << run.output;
    ExpectReport(run.output.substr(progress.size()), expected.reportCode, expected.frames);
  }
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OutcomeTest,
    testing::Values(
        // The exit status is cut to 255; the report keeps the whole code.
        Outcome{"code-300", 255, "first line\n", "300", 1},
        // The handler starts with IoResultCode 0 and leaves no trace: the location is cleared,
        // the code stays.
        Outcome{"caught-failure", 0, "handler sees code 0\nlast code 2\nlocation set 0\n", nullptr,
                0},
        // One cleanup per completed pass and one for the pass that leaves the loop.
        Outcome{"cleanup-loop-left", 0,
                "pass 1\ncleanup 1\npass 2\ncleanup 2\npass 3\ncleanup 3\nafter the loop\n",
                nullptr, 0},
        // The failing pass runs its cleanup once, then the process stops.
        Outcome{"cleanup-loop-failing", 2,
                "pass 1\ncleanup 1\npass 2\ncleanup 2\npass 3\ncleanup 3\n", "2", 2},
        Outcome{"cleanup-inside-catch-all", 0, "guarded\ncleanup\nhandler\nafter the block\n",
                nullptr, 0},
        // A fault reading a frame ends the walk after the frame already written.
        Outcome{"broken-frame-chain", 42, "", "42", 1},
        // A recorded error without a frame has no frame lines.
        Outcome{"no-frame", 7, "first line\n", "7", 0},
        // As many failures pending at once as the pool holds are handled; one more has no
        // storage and ends the process as unhandled. Frames: 16 levels, the scenario, the entry.
        Outcome{"failures-filling-the-pool", 0, "all handled\n", nullptr, 0},
        Outcome{"failures-beyond-the-pool", 9, "", "9", 18},
        // The handler of a fault that struck with the direction flag set runs with it clear.
        Outcome{"direction-flag-at-fault", 0, "direction flag 0\n", nullptr, 0},
        // The routines that compiled code calls for copies, fills and comparisons: the probe
        // names each result that is wrong.
        Outcome{"memory-routines", 0, "memory routines checked\n", nullptr, 0},
        // The --status reader of /proc records: the probe names each result that is wrong.
        Outcome{"record-numbers", 0, "record numbers checked\n", nullptr, 0}),
    ScenarioName<Outcome>);

// The handler's own failure (103: closing a file that is not open) replaces the first (2).
TEST(FailureTest, FailingHandlerReportsTheHandlersFailure) {
  const Finished run = RunProbe("failing-handler");
  ExpectExitStatus(run, 103);
  ASSERT_EQ(run.output.substr(0, 8), "handler\n");
  const Report report = ExpectReport(run.output.substr(8), "103", 1);
  ExpectSourceLine(RUNTIME_PROBE_PROGRAM_FILE, report.location, kProbeSource,
                   "programs/runtime_probe.cpp", "IoChecked(runtime::Close(MissingFile))");
}

// A fault signal sent from outside stops the process like the fault itself, with the same code
// on every processor (SIGFPE too, where no instruction raises it), and reports where it struck.
TEST(FaultTest, FaultSignalsFromOutsideGiveTheirCodes) {
  const std::pair<int, const char*> cases[] = {
      {SIGFPE, "200"}, {SIGSEGV, "216"}, {SIGBUS, "214"}, {SIGILL, "216"}};
  for (const auto& [signal, code] : cases) {
    SCOPED_TRACE("signal " + std::to_string(signal));
    ScratchDirectory directory;
    // The probe deletes "armed" as the last thing before it spins.
    directory.Write("armed", "");
    ChildProcess child(ChildOptions{.program = RUNTIME_PROBE_PROGRAM,
                                    .arguments = {"busy-wait"},
                                    .directory = directory.path(),
                                    .output = OutputKind::Pipe});
    const auto until = std::chrono::steady_clock::now() + test_support::kDefaultDeadline;
    while (directory.Exists("armed") && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
    }
    ASSERT_FALSE(directory.Exists("armed"));
    test_support::SendFaultSignal(child, signal);
    const auto ending = child.Wait();
    ASSERT_TRUE(ending) << "the child did not end";
    EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
    EXPECT_EQ(ending->exitStatus, std::stoi(code));
    const std::string output = child.Output();
    ASSERT_EQ(output.substr(0, 8), "waiting\n");
    // The signal strikes the spinning routine, or a call it is still returning from (under an
    // emulator, which delivers it only where its translated code next checks, or in a hosted
    // build, whose unlink runs through the C library); either way the chain leads through the
    // spinning routine to ProcessEntry.
    const std::string text = output.substr(8);
    const auto lines = std::count(text.begin(), text.end(), '\n');
    ASSERT_GE(lines, 4) << text;
    const Report report = ExpectReport(text, code, static_cast<std::size_t>(lines - 3));
    if (report.frames.empty()) continue;
    bool throughSpinning = FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.location) ==
                           "(anonymous namespace)::BusyWait()";
    for (const auto& frame : report.frames) {
      throughSpinning = throughSpinning || FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, frame) ==
                                               "(anonymous namespace)::BusyWait()";
    }
    EXPECT_TRUE(throughSpinning) << text;
    EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames.back()), "ProcessEntry");
  }
}

// After a caught x87 fault the exception is no longer pending: the next x87 instruction that
// waits for pending exceptions goes on.
TEST(FaultTest, NoSecondFaultAfterACaughtFloatingPointFault) {
  const Finished run = RunProbe("floating-point-after-caught-fault");
  if (const auto why = ListedSkip("floating-point-after-caught-fault", run)) GTEST_SKIP() << *why;
  ExpectExitStatus(run, 0);
  EXPECT_EQ(run.output, "caught\nno second fault\n");
}

// A fault while the process ends (here: writing out standard output after a stop inside a
// cleanup block) ends it at once with the fault's code: no cleanup runs, nothing starts over.
TEST(FaultTest, FaultWhileEndingRunsNoCleanup) {
  ScratchDirectory directory;
  ChildProcess child(ChildOptions{.program = RUNTIME_PROBE_PROGRAM,
                                  .arguments = {"fault-while-ending"},
                                  .directory = directory.path(),
                                  .output = OutputKind::Pipe});
  const auto ending = child.Wait();
  ASSERT_TRUE(ending) << "the child did not end";
  EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
  EXPECT_EQ(ending->exitStatus, 216);
  EXPECT_FALSE(directory.Exists("cleanup-ran"));
  EXPECT_EQ(child.Output(), "");
}

// The backtrace is the stack at the error, although the cleanup that the failure passed through
// reused those frames before the report was written.
TEST(FailureTest, BacktraceIsTheStackAtTheError) {
  const Finished run = RunProbe("backtrace-after-cleanup");
  ExpectExitStatus(run, 4);
  ASSERT_EQ(run.output.substr(0, 8), "cleanup\n");
  const Report report = ExpectReport(run.output.substr(8), "4", 3);
  ASSERT_EQ(report.frames.size(), 3u);
  EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.location),
            "(anonymous namespace)::FailTwoLevelsDown()");
  EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[0]),
            "(anonymous namespace)::FailOneLevelDown()");
  EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[1]),
            "(anonymous namespace)::BacktraceAfterCleanup()");
  EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[2]), "ProcessEntry");
}

// The fault handler writes nothing into the interrupted stack, below which the kernel saved the
// registers: a vector register comes back unchanged from caught faults at 16 stack offsets. (On
// i386 the saved registers end right below the stack pointer; a handler that wrote its call
// there changed them at a quarter of the offsets.)
TEST(FaultTest, VectorRegisterSurvivesCaughtFaults) {
  const Finished run = RunProbe("vector-register-across-faults");
  if (const auto why = ListedSkip("vector-register-across-faults", run)) GTEST_SKIP() << *why;
  ExpectExitStatus(run, 0);
  EXPECT_EQ(run.output, "vector register changed at offsets: 0\n");
}

TEST(FaultTest, FaultInsideCatchAllBlockIsCaught) {
  const Finished run = RunProbe("caught-fault");
  ExpectExitStatus(run, 0);
  EXPECT_EQ(run.output, "handler\nafter the block\n");
}

// Interrupt and terminate keep their default action: the process ends at once, without a
// report, and output still buffered (not on a terminal) is lost.
TEST(SignalTest, TerminateAndInterruptEndTheProcessWithoutReport) {
  struct Case {
    OutputKind kind;
    int signal;
    const char* output;
  };
  const Case cases[] = {{OutputKind::Terminal, SIGTERM, "waiting\n"},
                        {OutputKind::Terminal, SIGINT, "waiting\n"},
                        {OutputKind::File, SIGTERM, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(KindName(c.kind)) + " signal " + std::to_string(c.signal));
    ScratchDirectory directory;
    ChildProcess child(ChildOptions{.program = RUNTIME_PROBE_PROGRAM,
                                    .arguments = {"busy-wait"},
                                    .directory = directory.path(),
                                    .output = c.kind});
    // The marker is made after the line is written: then the child spins.
    const auto until = std::chrono::steady_clock::now() + test_support::kDefaultDeadline;
    while (!directory.Exists("spinning") && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
    }
    ASSERT_TRUE(directory.Exists("spinning"));
    EXPECT_TRUE(child.Running());
    child.Signal(c.signal);
    const auto ending = child.Wait();
    ASSERT_TRUE(ending);
    EXPECT_FALSE(ending->exited);
    EXPECT_EQ(ending->signal, c.signal);
    EXPECT_EQ(child.Output(), c.output);
    EXPECT_EQ(child.ErrorOutput(), "");
  }
}

// The first address of the real program's report leads back to the operation that failed:
// without a limit file, the open of "cnt.dat".
TEST(LaunchLimiterReportTest, LocationNamesTheFailedOpenOfTheLimitFile) {
  const Finished run = RunProgram(LAUNCH_LIMITER_PROGRAM, {}, OutputKind::Pipe);
  ExpectExitStatus(run, 2);
  const Report report = ExpectReport(run.output, "2", 1);
  ExpectSourceLine(LAUNCH_LIMITER_PROGRAM_FILE, report.location,
                   SourceDirectory() + "/../launch/counter_store.hpp", "launch/counter_store.hpp",
                   "IoChecked(runtime::OpenForReading(LimitFile))");
  EXPECT_EQ(run.errors, "");
}

}  // namespace
