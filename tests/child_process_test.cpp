// The harness that starts the programs under test: what a child writes to a pipe or a terminal
// is all in its captured output once the child is seen to have ended.

#include "tests/support/child_process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace test_support;

struct EndCase {
  const char* name;
  OutputKind output;
  bool seenByRunning;  // the end seen by polling Running(), else by Wait()
};

void PrintTo(const EndCase& param, std::ostream* out) {
  *out << param.name;
}

class CapturedOutputTest : public testing::TestWithParam<EndCase> {};

// Much more than a pipe or a terminal holds: the child ends right after its last write, while
// the reader may still be behind.
TEST_P(CapturedOutputTest, HoldsTheLastLinesOnceTheChildIsSeenToHaveEnded) {
  ChildProcess child(ChildOptions{.program = "seq",
                                  .arguments = {"1", "100000"},
                                  .directory = "/",
                                  .output = GetParam().output});
  if (GetParam().seenByRunning) {
    const auto until = std::chrono::steady_clock::now() + kDefaultDeadline;
    while (child.Running() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // polling interval only
    }
    ASSERT_FALSE(child.Running());
  } else {
    ASSERT_TRUE(child.Wait());
  }
  const std::string output = child.Output();
  EXPECT_TRUE(output.starts_with("1\n2\n3\n")) << output.substr(0, 100);
  EXPECT_TRUE(output.ends_with("99998\n99999\n100000\n"))
      << output.substr(output.size() < 100 ? 0 : output.size() - 100);
}

INSTANTIATE_TEST_SUITE_P(Ends, CapturedOutputTest,
                         testing::Values(EndCase{"PipeWait", OutputKind::Pipe, false},
                                         EndCase{"PipeRunning", OutputKind::Pipe, true},
                                         EndCase{"TerminalWait", OutputKind::Terminal, false},
                                         EndCase{"TerminalRunning", OutputKind::Terminal, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
