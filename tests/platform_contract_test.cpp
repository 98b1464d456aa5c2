// The platform contract that every processor's folder is held to, through the probe program:
// the start values arrive whole, each fault gives its code at the faulting instruction (and can
// come again after a caught one), a fault at any stack offset ends with its code and the whole
// report, and the registers a call preserves come back after a caught failure or fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/probe_skips.hpp"
#include "tests/support/program_runs.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using test_support::ExpectExitStatus;
using test_support::ExpectReport;
using test_support::Finished;
using test_support::FunctionAt;
using test_support::ListedSkip;
using test_support::OutputKind;
using test_support::Pattern;
using test_support::Report;
using test_support::RunProgram;
using test_support::ScenarioName;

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

// The report's location as written for the decimal address of a "fault at" line that stands right
// after the given lines at the start of output; the rest of the output after that line.
std::pair<std::string, std::string> FaultAddressAfter(const std::string& output,
                                                      const std::string& lines) {
  // Anchored at the start of output: what follows the match is the rest after the whole match.
  const auto match = Pattern("^" + lines + "fault at (\\d+)\n").Search(output);
  if (!match) {
    ADD_FAILURE() << "no fault address after \"" << lines << "\":\n" << output;
    return {};
  }
  char location[16];
  std::snprintf(location, sizeof location, "%08lX", std::stoul((*match)[1]));
  return {location, output.substr((*match)[0].size())};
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
    if (const auto why = ListedSkip(scenario, run)) GTEST_SKIP() << *why;
    ExpectExitStatus(run, std::stoi(code));
    const auto [location, rest] = FaultAddressAfter(run.output, caughtFirst ? "caught\n" : "");
    // Frames: the faulting routine's return into the scenario, then into ProcessEntry.
    const Report report = ExpectReport(rest, code, 2);
    EXPECT_EQ(report.location, location);
    ASSERT_EQ(report.frames.size(), 2u);
    EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[0]),
              std::string("(anonymous namespace)::") + routine + "()");
    EXPECT_EQ(FunctionAt(RUNTIME_PROBE_PROGRAM_FILE, report.frames[1]), "ProcessEntry");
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

// A failure whose backtrace walk faults is caught; then a real segmentation fault, the walk's
// kind, strikes outside every block. The walk's fault leaves the handler through a resume, not
// the signal's return, so the handler itself must have unblocked the signal: left blocked, the
// second fault would kill the probe without a report.
TEST(FaultTest, FaultAfterAFaultInTheBacktraceWalkGivesItsCode) {
  const Finished run = RunProgram(RUNTIME_PROBE_PROGRAM, {"segmentation-fault", "walk-fault-first"},
                                  OutputKind::Pipe);
  ExpectExitStatus(run, 216);
  const auto [location, rest] = FaultAddressAfter(run.output, "caught\n");
  const Report report = ExpectReport(rest, "216", 2);
  EXPECT_EQ(report.location, location);
}

// The host's Linux error numbers by name, from the kernel's own headers, and which names are
// aliases of another (EWOULDBLOCK): what the probe's translation table is held to, whatever the
// processor.
struct HostErrors {
  std::map<std::string, int> numbers;
  std::set<std::string> aliases;
};

HostErrors HostErrorNumbers() {
  HostErrors host;
  for (const char* header :
       {"/usr/include/asm-generic/errno-base.h", "/usr/include/asm-generic/errno.h"}) {
    std::ifstream in(header);
    EXPECT_TRUE(in) << "cannot read " << header;
    std::string word, name, value;
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      if (!(fields >> word >> name >> value) || word != "#define" || !name.starts_with('E')) {
        continue;
      }
      if (value[0] == 'E') {
        host.numbers[name] = host.numbers.at(value);
        host.aliases.insert(name);
      } else {
        host.numbers[name] = std::stoi(value);
      }
    }
  }
  return host;
}

// Every error of the probe processor's translation table gives its Linux number through the
// system-call wrappers, as the host's headers have it (MIPS numbers ELOOP 90 and ENOTCONN 134),
// and every error of the host's headers is in the table (an alias may be left out where it is
// its name's number everywhere, as EWOULDBLOCK is; MIPS's EDEADLOCK is not its EDEADLK). The code
// of a failure is that number, or the code that names it. Real calls give the Linux numbers too.
TEST(ErrorCodeTest, EveryProcessorGivesTheLinuxNumbers) {
  const auto [host, aliases] = HostErrorNumbers();
  ASSERT_GT(host.size(), 100u);
  const std::map<std::string, int> namedCodes = {
      {"ENOENT", 2},   {"ENAMETOOLONG", 3}, {"ENFILE", 4},   {"EMFILE", 4},    {"EACCES", 5},
      {"EEXIST", 5},   {"EISDIR", 5},       {"EROFS", 5},    {"ENOTEMPTY", 5}, {"EBADF", 6},
      {"EINTR", 101},  {"EIO", 101},        {"EAGAIN", 101}, {"ENOSPC", 101},  {"EPIPE", 101},
      {"ENOMEM", 217}, {"EFAULT", 217},     {"EINVAL", 218}};
  test_support::ScratchDirectory directory;
  std::filesystem::create_symlink("loop", directory.PathOf("loop"));
  const Finished run = RunProgram(RUNTIME_PROBE_PROGRAM, {"error-codes", directory.PathOf("loop")},
                                  OutputKind::Pipe);
  ExpectExitStatus(run, 0);
  std::map<std::string, int> seen;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line) && line.starts_with('E');) {
    SCOPED_TRACE(line);
    std::istringstream fields(line);
    std::string name;
    int number = 0, code = 0;
    ASSERT_TRUE(fields >> name >> number >> code);
    ASSERT_TRUE(host.contains(name)) << "not an error name of Linux";
    EXPECT_EQ(number, host.at(name));
    EXPECT_EQ(code, namedCodes.contains(name) ? namedCodes.at(name) : host.at(name));
    seen[name] = number;
  }
  for (const auto& [name, number] : host) {
    EXPECT_TRUE(seen.contains(name) || aliases.contains(name)) << name << " missing";
  }
  EXPECT_NE(run.output.find("open of a link loop: -" + std::to_string(host.at("ELOOP")) + "\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("open of a name too long: -" + std::to_string(host.at("ENAMETOOLONG")) +
                            "\n"),
            std::string::npos)
      << run.output;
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

// How many words each processor's calls preserve: its general registers (the frame pointer
// included), its floating-point and vector registers, and the stack pointer. Exact, so that a
// register left out of a processor's preserved_words.S fails.
const std::map<std::string, int> kPreservedWords = {
    {"x86-64", 7},     // rbx, rbp, r12 to r15
    {"i386", 5},       // ebx, esi, edi, ebp
    {"aarch64", 20},   // x19 to x29, d8 to d15
    {"riscv64", 25},   // s0 to s11, fs0 to fs11
    {"ppc64le", 50},   // r14 to r31, f14 to f31, v20 to v31, CR2 to CR4
    {"s390x", 17},     // r6 to r13, f8 to f15
    {"armhf", 25},     // r4 to r11, s16 to s31
    {"armel", 9},      // r4 to r11
    {"mips64el", 18},  // s0 to s7, fp, f24 to f31
};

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
      const auto match = Pattern("preserved words (\\d+)\n").Match(run.output);
      ASSERT_TRUE(match) << run.output;
      EXPECT_EQ(std::stoi((*match)[1]), kPreservedWords.at(test_support::ProbeProcessor()));
    }
  }
}

}  // namespace
