#pragma once

// A world of the test program's own: a process namespace with its own /proc, so that --status
// sees only the processes the tests start, whatever else the machine runs and whoever runs the
// tests. As root it is made directly; as another user inside a user namespace of its own, where
// the kernel allows one. Where none can be made, the tests that need it skip with the reason.

#include <string>

namespace test_support {

// Called first in main, before any thread starts. The process that was started stays outside:
// it waits for the tests, run inside, and ends as they do. Where no world can be made, the tests
// run in the process as it is.
void EnterOwnWorld(int argumentCount, char** arguments);

// Empty inside the world; otherwise why there is none.
const std::string& NoOwnWorld();

// The environment variable by which the tests tell --status that its namespace is the whole
// world (true in theirs: no copy runs outside it), and its value.
inline constexpr char kWholeNamespaceVariable[] = "LAUNCH_LIMITER_STATUS_NAMESPACE";
inline constexpr char kWholeNamespaceValue[] = "whole";

}  // namespace test_support

// For tests that run --status: they need the world.
#define REQUIRE_OWN_WORLD()                                                                \
  do {                                                                                     \
    if (!::test_support::NoOwnWorld().empty()) {                                           \
      GTEST_SKIP() << "no process namespace of its own: " << ::test_support::NoOwnWorld(); \
    }                                                                                      \
  } while (false)
