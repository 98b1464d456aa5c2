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
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/fault_signal.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using test_support::ChildOptions;
using test_support::ChildProcess;
using test_support::Ending;
using test_support::OutputKind;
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

struct Finished {
  Ending ending;
  std::string output;
  std::string errors;
  std::vector<long> writeSizes;       // handle 1, with traceWrites
  std::vector<long> errorWriteSizes;  // handle 2, with traceWrites
};

Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                    OutputKind kind, bool traceWrites = false) {
  ScratchDirectory directory;
  ChildProcess child(ChildOptions{.program = program,
                                  .arguments = arguments,
                                  .directory = directory.path(),
                                  .output = kind,
                                  .traceWrites = traceWrites});
  Finished run;
  const auto ending = child.Wait();
  EXPECT_TRUE(ending) << "the child did not end";
  if (!ending) return run;
  run.ending = *ending;
  run.output = child.Output();
  run.errors = child.ErrorOutput();
  if (traceWrites) {
    run.writeSizes = child.WriteSizes(1);
    run.errorWriteSizes = child.WriteSizes(2);
  }
  return run;
}

Finished RunProbe(const std::string& scenario, OutputKind kind = OutputKind::Pipe,
                  bool traceWrites = false) {
  return RunProgram(RUNTIME_PROBE_PROGRAM, {scenario}, kind, traceWrites);
}

// A scenario that cannot happen on the probe's processor says so in its one line of output.
constexpr std::string_view kNotOnThisProcessor = "not on this processor: ";

bool NotOnThisProcessor(const Finished& run) {
  return run.output.starts_with(kNotOnThisProcessor);
}

void ExpectExitStatus(const Finished& run, int status) {
  EXPECT_TRUE(run.ending.exited) << "ended by signal " << run.ending.signal;
  EXPECT_EQ(run.ending.exitStatus, status);
}

// The addresses of a report, as their 8 hexadecimal digits.
struct Report {
  std::string location;
  std::vector<std::string> frames;
};

// Checks that text is exactly one report for code with frameCount frame lines.
Report ExpectReport(const std::string& text, const std::string& code, std::size_t frameCount) {
  Report report;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(start, text.size()) << "the report does not end with a line end:\n" << text;
  if (lines.size() < 3) {
    ADD_FAILURE() << "no report:\n" << text;
    return report;
  }
  std::smatch match;
  EXPECT_TRUE(
      std::regex_match(lines[0], match, std::regex("Runtime error (\\d+) at \\$([0-9A-F]{8})")))
      << lines[0];
  if (match.size() == 3) {
    EXPECT_EQ(match[1], code);
    report.location = match[2];
  }
  EXPECT_EQ(lines[1], "  $" + report.location);
  const std::regex frameLine("  \\$([0-9A-F]{8})");
  for (std::size_t at = 2; at + 1 < lines.size(); ++at) {
    EXPECT_TRUE(std::regex_match(lines[at], match, frameLine)) << lines[at];
    if (match.size() == 2) report.frames.push_back(match[1]);
  }
  EXPECT_EQ(lines.back(), "") << "the report ends with an empty line";
  EXPECT_EQ(report.frames.size(), frameCount) << text;
  return report;
}

// The output of addr2line for one address: "function\nfile:line..." with functions.
std::string AddressToLine(const std::string& program, const std::string& address,
                          bool functions = false) {
  const std::string command =
      std::string("addr2line ") + (functions ? "-f -C " : "") + "-e '" + program + "' 0x" + address;
  std::string result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) result += chunk;
    pclose(pipe);
  }
  return result;
}

// The name of the function that holds address.
std::string FunctionAt(const std::string& program, const std::string& address) {
  const std::string lines = AddressToLine(program, address, true);
  return lines.substr(0, lines.find('\n'));
}

// The name of the function that made the call returning to address: the call instruction ends
// just before it, whereas the instruction at it may already belong to code inlined from the
// next statement.
std::string CallerAt(const std::string& program, const std::string& returnAddress) {
  char before[17];
  std::snprintf(before, sizeof before, "%08lX", std::stoul(returnAddress, nullptr, 16) - 1);
  return FunctionAt(program, before);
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
  EXPECT_TRUE(std::regex_search(where, std::regex("(^|/)" + suffix + ":" + line + "( |\n|$)")))
      << "address " << address << " is at " << where << ", expected " << suffix << ":" << line;
}

const std::string kProbeSource = SourceDirectory() + "/programs/runtime_probe.cpp";

// The shell script that runs the program through the emulator puts its own PWD into the
// environment: that entry, and its place in the count, are left out.
void DropEntryOfTheEmulatorsShell(std::vector<std::string>& lines) {
  const auto entry = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.starts_with("PWD="); });
  if (entry == lines.end()) return;
  lines.erase(entry);
  const std::string count = "environment count ";
  for (auto& line : lines) {
    if (line.starts_with(count))
      line = count + std::to_string(std::stoi(line.substr(count.size())) - 1);
  }
}

// The entry point hands the argument count, the arguments and the environment to the process
// entry as the kernel laid them out, with an even and an odd number of environment entries
// (the auxiliary vector behind them starts at either alignment). What a processor's entry point
// takes beyond them (on i386, the auxiliary vector and in it the kernel's system-call entry) the
// probe writes after them, each line saying it was found.
TEST(StartTest, StartValuesAreTheArgumentsAndEnvironment) {
  const std::vector<std::string> argumentLists[] = {{}, {"two words", ""}, {"x"}};
  const std::vector<std::string> environments[] = {
      {}, {"PROBE_MARK=start values"}, {"A=1", "B="}, {"A=1", "B=2", "C=three words"}};
  for (const auto& arguments : argumentLists) {
    for (const auto& environment : environments) {
      SCOPED_TRACE(std::to_string(arguments.size()) + " arguments, " +
                   std::to_string(environment.size()) + " environment entries");
      // env -i starts the probe with exactly these entries.
      std::vector<std::string> words = {"-i"};
      words.insert(words.end(), environment.begin(), environment.end());
      words.push_back(RUNTIME_PROBE_PROGRAM);
      words.push_back("start-values");
      words.insert(words.end(), arguments.begin(), arguments.end());
      const Finished run = RunProgram("env", words, OutputKind::Pipe);
      ExpectExitStatus(run, 0);
      std::vector<std::string> lines = test_support::LinesOf(run.output);
      if (test_support::kProgramEmulated) DropEntryOfTheEmulatorsShell(lines);
      std::vector<std::string> expected = {"argument count " + std::to_string(arguments.size() + 2),
                                           "start-values"};
      expected.insert(expected.end(), arguments.begin(), arguments.end());
      expected.push_back("environment count " + std::to_string(environment.size()));
      expected.insert(expected.end(), environment.begin(), environment.end());
      // The processor's own lines: each found, or not offered where the emulator offers
      // nothing (qemu-user 7 gives a 32-bit x86 program no vDSO, and so no system-call entry).
      for (std::size_t at = expected.size(); at < lines.size(); ++at) {
        EXPECT_TRUE(lines[at].ends_with(" found") ||
                    (test_support::kProgramEmulated && lines[at].ends_with(" not offered")))
            << lines[at];
      }
      if (lines.size() > expected.size()) lines.resize(expected.size());
      // The order of the environment is the loader's (qemu-user reverses it): sorted.
      const auto environmentStart = arguments.size() + 3;
      for (auto* list : {&lines, &expected}) {
        if (list->size() >= environmentStart + environment.size()) {
          std::sort(list->begin() + environmentStart,
                    list->begin() + environmentStart + environment.size());
        }
      }
      EXPECT_EQ(lines, expected) << run.output;
    }
  }
}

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

// The location is the check of the failed operation; each frame line is a return address.
TEST(UnhandledFailureTest, AddressesNameTheFailedCheckAndTheCallers) {
  const Finished run = RunProbe("missing-file-one-level-down");
  ExpectExitStatus(run, 2);
  ASSERT_EQ(run.output.substr(0, 11), "first line\n");
  const Report report = ExpectReport(run.output.substr(11), "2", 2);
  ASSERT_EQ(report.frames.size(), 2u);
  ExpectSourceLine(RUNTIME_PROBE_PROGRAM_FILE, report.location, kProbeSource,
                   "programs/runtime_probe.cpp", "IoChecked(runtime::OpenForReading(MissingFile))");
  EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.location),
            "(anonymous namespace)::OpenMissingFileOneLevelDown()");
  EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[0]),
            "(anonymous namespace)::MissingFileOneLevelDown()");
  EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[1]), "ProcessEntry");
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

template <typename Case>
std::string ScenarioName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.scenario;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

class OutcomeTest : public testing::TestWithParam<Outcome> {};

TEST_P(OutcomeTest, StatusOutputAndReport) {
  const Outcome& expected = GetParam();
  const Finished run = RunProbe(expected.scenario);
  if (NotOnThisProcessor(run)) GTEST_SKIP() << run.output;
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
        Outcome{"memory-routines", 0, "memory routines checked\n", nullptr, 0}),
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

// The report's location as written for the decimal address of a "fault at" line that stands right
// after the given lines at the start of output; the rest of the output after that line.
std::pair<std::string, std::string> FaultAddressAfter(const std::string& output,
                                                      const std::string& lines) {
  std::smatch match;
  if (!std::regex_search(output, match, std::regex("^" + lines + "fault at (\\d+)\n"))) {
    ADD_FAILURE() << "no fault address after \"" << lines << "\":\n" << output;
    return {};
  }
  char location[16];
  std::snprintf(location, sizeof location, "%08lX", std::stoul(match[1]));
  return {location, match.suffix()};
}

// The probe writes the address of the faulting instruction (in decimal) before the fault. The
// floating-point faults are raised where the processor traps them (on x86, at the waiting x87
// instruction after the operation);
// the bus error is a read of a mapped page past the end of a shrunk file; the illegal instruction
// is the processor's undefined one. Each fault also comes a second time after the first was
// caught in a catch-all block: the handler is still installed, and the signal not left blocked.
struct Fault {
  const char* scenario;
  const char* code;
  const char* routine;  // the scenario's routine, into which the faulting routine returns
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.scenario;
}

class FaultCodeTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultCodeTest, StopsWithTheCodeAtTheFaultingInstruction) {
  const auto& [scenario, code, routine] = GetParam();
  for (const bool caughtFirst : {false, true}) {
    SCOPED_TRACE(caughtFirst ? "caught first" : "first fault");
    const Finished run = RunProgram(RUNTIME_PROBE_PROGRAM,
                                    caughtFirst ? std::vector<std::string>{scenario, "caught-first"}
                                                : std::vector<std::string>{scenario},
                                    OutputKind::Pipe);
    if (NotOnThisProcessor(run)) GTEST_SKIP() << run.output;
    if (test_support::kProgramEmulated && std::string_view(scenario).starts_with("floating-point"))
      GTEST_SKIP() << "the emulator computes in floating point without raising its exceptions";
    ExpectExitStatus(run, std::stoi(code));
    const auto [location, rest] = FaultAddressAfter(run.output, caughtFirst ? "caught\n" : "");
    // Frames: the faulting routine's return into the scenario, then into ProcessEntry.
    const Report report = ExpectReport(rest, code, 2);
    EXPECT_EQ(report.location, location);
    ASSERT_EQ(report.frames.size(), 2u);
    EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[0]),
              std::string("(anonymous namespace)::") + routine + "()");
    EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[1]), "ProcessEntry");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultCodeTest,
    testing::Values(Fault{"segmentation-fault", "216", "SegmentationFault"},
                    Fault{"division-by-zero", "200", "DivisionByZero"},
                    Fault{"floating-point-overflow", "205", "FloatingPointOverflow"},
                    Fault{"floating-point-underflow", "206", "FloatingPointUnderflow"},
                    Fault{"bus-error", "214", "BusError"},
                    Fault{"illegal-instruction", "216", "IllegalInstruction"}),
    ScenarioName<Fault>);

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
      throughSpinning = throughSpinning || CallerAt(RUNTIME_PROBE_PROGRAM_FILE, frame) ==
                                               "(anonymous namespace)::BusyWait()";
    }
    EXPECT_TRUE(throughSpinning) << text;
    EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames.back()), "ProcessEntry");
  }
}

// A fault with the stack pointer at each word offset within 64 bytes, outside every block: the
// fault entry aligns the stack for the code it runs, so that the process ends with the fault's
// code, the whole report, and the line that was still buffered when the fault struck.
TEST(FaultTest, FaultAtEveryStackOffsetGivesTheWholeReport) {
  for (int words = 0; words < 16; ++words) {
    SCOPED_TRACE("stack pointer " + std::to_string(words) + " words down");
    const Finished run = RunProgram(
        RUNTIME_PROBE_PROGRAM, {"fault-at-stack-offset", std::to_string(words)}, OutputKind::Pipe);
    ExpectExitStatus(run, 216);
    const auto [location, rest] = FaultAddressAfter(run.output, "before the fault\n");
    // One frame: the return into the routine that moved the stack; the frame link it left is
    // a fill pattern, where the walk ends.
    const Report report = ExpectReport(rest, "216", 1);
    EXPECT_EQ(report.location, location);
  }
}

// After a caught x87 fault the exception is no longer pending: the next x87 instruction that
// waits for pending exceptions goes on.
TEST(FaultTest, NoSecondFaultAfterACaughtFloatingPointFault) {
  const Finished run = RunProbe("floating-point-after-caught-fault");
  if (NotOnThisProcessor(run)) GTEST_SKIP() << run.output;
  if (test_support::kProgramEmulated)
    GTEST_SKIP() << "the emulator computes in floating point without raising its exceptions";
  ExpectExitStatus(run, 0);
  EXPECT_EQ(run.output, "caught\nno second fault\n");
}

// Every register that a call preserves, and the stack pointer, holds its value after a failure
// or a fault was caught in a catch-all block, straight away or after a cleanup block passed it
// on: the probe fills them with patterns around the routine that holds the blocks, and the
// failing routines inside fill them with others.
TEST(ResumeTest, PreservedRegistersHoldAfterACaughtFailure) {
  for (const char* block : {"catch-all", "cleanup"}) {
    for (const char* failure : {"failure", "fault"}) {
      SCOPED_TRACE(std::string(failure) + " caught by " + block);
      const Finished run =
          RunProgram(RUNTIME_PROBE_PROGRAM, {"preserved-words", block, failure}, OutputKind::Pipe);
      ExpectExitStatus(run, 0);
      std::smatch match;
      ASSERT_TRUE(std::regex_match(run.output, match, std::regex("preserved words (\\d+)\n")))
          << run.output;
      // The general registers that every processor's calls preserve, and the stack pointer.
      EXPECT_GE(std::stoi(match[1]), 5);
    }
  }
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
  EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[0]),
            "(anonymous namespace)::FailOneLevelDown()");
  EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[1]),
            "(anonymous namespace)::BacktraceAfterCleanup()");
  EXPECT_EQ(CallerAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[2]), "ProcessEntry");
}

// The fault handler writes nothing into the interrupted stack, below which the kernel saved the
// registers: a vector register comes back unchanged from caught faults at 16 stack offsets. (On
// i386 the saved registers end right below the stack pointer; a handler that wrote its call
// there changed them at a quarter of the offsets.)
TEST(FaultTest, VectorRegisterSurvivesCaughtFaults) {
  const Finished run = RunProbe("vector-register-across-faults");
  if (NotOnThisProcessor(run)) GTEST_SKIP() << run.output;
  if (run.output == "no vector registers\n") GTEST_SKIP() << "no AVX-512 registers here";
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
