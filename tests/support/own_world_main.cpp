// The main of a test program whose tests run --status: they run in a world of their own.

#include <gtest/gtest.h>

#include "tests/support/own_world.hpp"

int main(int argumentCount, char** arguments) {
  test_support::EnterOwnWorld(argumentCount, arguments);
  testing::InitGoogleTest(&argumentCount, arguments);
  return RUN_ALL_TESTS();
}
