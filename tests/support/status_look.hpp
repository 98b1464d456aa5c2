#pragma once

// One run of launch-limiter --status in a directory, for the tests of its report: what it wrote
// and how it ended.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace test_support {

// The exit status bits of --status.
inline constexpr int kStaleBit = 1;
inline constexpr int kCannotTellBit = 4;

// What a --status run wrote and how it ended.
struct StatusLook {
  std::string output;
  int status = -1;  // -1 when it did not end by itself
};

// Runs --status in the directory, or where options name another; options with arguments of
// their own run it through another program (such as unshare), whose arguments then name the
// program and the option.
inline StatusLook RunStatus(const ScratchDirectory& directory, ChildOptions options = {}) {
  if (options.arguments.empty()) options.arguments = {"--status"};
  if (options.program.empty()) options.program = LAUNCH_LIMITER_PROGRAM;
  if (options.directory.empty()) options.directory = directory.path();
  options.output = OutputKind::File;
  ChildProcess child(options);
  const auto ending = child.Wait(kLongWait);
  EXPECT_TRUE(ending && ending->exited) << "--status did not end";
  return {child.Output(), ending && ending->exited ? ending->exitStatus : -1};
}

}  // namespace test_support
