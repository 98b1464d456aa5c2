#pragma once

// Runs of the probe program and of the real program that end by themselves, and the run-time
// error report they write, read back through addr2line: shared by the report tests and the
// platform-contract tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/program_under_test.hpp"
#include "tests/support/scratch_directory.hpp"

namespace test_support {

struct Finished {
  Ending ending;
  std::string output;
  std::string errors;
  std::vector<long> writeSizes;       // handle 1, with traceWrites
  std::vector<long> errorWriteSizes;  // handle 2, with traceWrites
};

inline Finished RunProgram(const std::string& program, const std::vector<std::string>& arguments,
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

inline Finished RunProbe(const std::string& scenario, OutputKind kind = OutputKind::Pipe,
                         bool traceWrites = false) {
  return RunProgram(RUNTIME_PROBE_PROGRAM, {scenario}, kind, traceWrites);
}

// A scenario that cannot happen on the probe's processor says so in its one line of output.
inline constexpr std::string_view kNotOnThisProcessor = "not on this processor: ";

inline bool NotOnThisProcessor(const Finished& run) {
  return run.output.starts_with(kNotOnThisProcessor);
}

inline void ExpectExitStatus(const Finished& run, int status) {
  EXPECT_TRUE(run.ending.exited) << "ended by signal " << run.ending.signal;
  EXPECT_EQ(run.ending.exitStatus, status);
}

// The addresses of a report, as their 8 hexadecimal digits.
struct Report {
  std::string location;
  std::vector<std::string> frames;
};

// Checks that text is exactly one report for code with frameCount frame lines.
inline Report ExpectReport(const std::string& text, const std::string& code,
                           std::size_t frameCount) {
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
  const auto location = Pattern("Runtime error (\\d+) at \\$([0-9A-F]{8})").Match(lines[0]);
  EXPECT_TRUE(location) << lines[0];
  if (location) {
    EXPECT_EQ((*location)[1], code);
    report.location = (*location)[2];
  }
  EXPECT_EQ(lines[1], "  $" + report.location);
  const Pattern frameLine("  \\$([0-9A-F]{8})");
  for (std::size_t at = 2; at + 1 < lines.size(); ++at) {
    const auto frame = frameLine.Match(lines[at]);
    EXPECT_TRUE(frame) << lines[at];
    if (frame) report.frames.push_back((*frame)[1]);
  }
  EXPECT_EQ(lines.back(), "") << "the report ends with an empty line";
  EXPECT_EQ(report.frames.size(), frameCount) << text;
  return report;
}

// The output of addr2line for one address: "function\nfile:line..." with functions.
inline std::string AddressToLine(const std::string& program, const std::string& address,
                                 bool functions = false) {
  return CommandOutput(std::string("addr2line ") + (functions ? "-f -C " : "") + "-e '" + program +
                       "' 0x" + address)
      .value_or("");
}

// The name of the function that holds address.
inline std::string FunctionAt(const std::string& program, const std::string& address) {
  const std::string lines = AddressToLine(program, address, true);
  return lines.substr(0, lines.find('\n'));
}

// A parameter's scenario as its name in test names and ctest's list ("-" is not allowed there).
template <typename Case>
std::string ScenarioName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.scenario;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

}  // namespace test_support
