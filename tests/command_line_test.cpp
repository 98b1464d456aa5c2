// The informational options, and every other argument list, through the real program (--status
// has tests of its own).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace test_support;

std::set<std::string> NamesIn(const ScratchDirectory& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    names.insert(entry.path().filename());
  return names;
}

// Asked for help or the version, a copy only writes its text: no file read, created or locked,
// even with a counter lock held that a launch would wait for.
TEST(CommandLineTest, HelpAndVersionChangeNothing) {
  for (const std::string option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    ScratchDirectory directory;
    directory.Write("cnt.dat", "1\n");
    directory.Write("cur.mutex", "");
    auto copy = StartCopy(directory, OutputKind::File, ChildOptions{.arguments = {option}});
    const auto ending = copy->Wait(kLongWait);
    ASSERT_TRUE(ending);
    EXPECT_TRUE(ending->exited);
    EXPECT_EQ(ending->exitStatus, 0);
    EXPECT_EQ(NamesIn(directory), (std::set<std::string>{"cnt.dat", "cur.mutex"}));
    EXPECT_EQ(directory.Read("cnt.dat"), "1\n");
    const std::string output = copy->Output();
    if (option == "--version") {
      EXPECT_EQ(output, "launch-limiter " LAUNCH_LIMITER_VERSION "\n");
    } else {
      EXPECT_EQ(output.rfind("Usage: launch-limiter", 0), 0u) << output;
      for (const char* text : {"cnt.dat", "cur.dat", "cur.mutex", "base.mutex", "--status",
                               "Exit status", "man launch-limiter"})
        EXPECT_NE(output.find(text), std::string::npos) << text;
      EXPECT_EQ(output.back(), '\n');
    }
  }
}

// Anything but exactly one of the two options is ignored: the launch runs as without arguments.
TEST(CommandLineTest, OtherArgumentsLaunchAsUsual) {
  const std::vector<std::vector<std::string>> argumentLists = {{"--bogus"},
                                                               {"--help", "extra"},
                                                               {"extra", "--version"},
                                                               {"--HELP"},
                                                               {"--help="},
                                                               {""},
                                                               {"--status", "extra"},
                                                               {"--statu"},
                                                               {"--status "}};
  for (const auto& arguments : argumentLists) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    ScratchDirectory directory;
    directory.Write("cnt.dat", "1\n");
    auto copy = StartCopy(directory, OutputKind::File, ChildOptions{.arguments = arguments});
    const auto ending = copy->Wait(kLongWait);
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->exitStatus, 0);
    EXPECT_EQ(copy->Output(), ShortRun(1));
    EXPECT_EQ(directory.Read("cur.dat"), "1\n");
    EXPECT_EQ(NamesIn(directory), (std::set<std::string>{"cnt.dat", "cur.dat"}));
  }
}

}  // namespace
