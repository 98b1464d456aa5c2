// launch-limiter --status on /proc as the machine shows it, with whatever else runs there and
// whoever runs the tests: what must hold everywhere. A live copy's lock is never called stale;
// once no copy runs, the lock a killed copy left is stale, or the look cannot tell and says why,
// and it is never "not stale".

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "tests/support/launch_fixture.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace test_support;

struct Look {
  std::vector<std::string> lines;
  int status = -1;
};

Look LookAt(const ScratchDirectory& directory) {
  auto child = StartCopy(directory, OutputKind::File, ChildOptions{.arguments = {"--status"}});
  const auto ending = child->Wait(kLongWait);
  EXPECT_TRUE(ending && ending->exited) << "--status did not end:\n" << child->Output();
  return {LinesOf(child->Output()), ending && ending->exited ? ending->exitStatus : -1};
}

std::string Joined(const Look& look) {
  std::string text;
  for (const auto& line : look.lines) text += line + "\n";
  return text;
}

// The lines that start with prefix.
std::vector<std::string> LinesStarting(const Look& look, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : look.lines) {
    if (line.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

class StatusOnThisMachineTest : public testing::Test {
 protected:
  void SetUp() override { directory_.Write("cnt.dat", "3\n"); }
  ScratchDirectory directory_;
};

TEST_F(StatusOnThisMachineTest, NeverCallsALiveCopysLockStale) {
  auto holder = StartCopy(directory_, OutputKind::Terminal);
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  const Look look = LookAt(directory_);
  // The test's own copy, of its own user, in its own namespace: found, whatever else runs, and
  // seen holding the main lock unless the machine gave it too little processor time to tell.
  EXPECT_EQ(LinesStarting(look, "copy " + std::to_string(holder->pid()) + ": ").size(), 1u)
      << Joined(look);
  const auto verdict = LinesStarting(look, "verdict on base.mutex: ");
  ASSERT_EQ(verdict.size(), 1u) << Joined(look);
  EXPECT_TRUE(verdict[0] == "verdict on base.mutex: not stale: held by copy " +
                                std::to_string(holder->pid()) ||
              verdict[0] == "verdict on base.mutex: not stale: a copy of the program may hold it")
      << Joined(look);
  for (const auto& line : LinesStarting(look, "verdict on ")) {
    EXPECT_TRUE(line.find(": not stale: ") != std::string::npos) << Joined(look);
  }
  EXPECT_EQ(look.status & 1, 0) << Joined(look);
}

TEST_F(StatusOnThisMachineTest, CallsAKilledCopysLockStaleOrSaysWhyItCannotTell) {
  auto holder = StartCopy(directory_, OutputKind::Terminal);
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  holder->Signal(SIGKILL);
  ASSERT_TRUE(directory_.Exists("base.mutex"));
  const Look look = LookAt(directory_);
  EXPECT_EQ(LinesStarting(look, "copies running here: "),
            std::vector<std::string>{"copies running here: 0"})
      << Joined(look);
  const auto verdicts = LinesStarting(look, "verdict on ");
  ASSERT_FALSE(verdicts.empty()) << Joined(look);
  bool anyStale = false;
  bool anyDoubt = false;
  for (const auto& line : verdicts) {
    const bool stale = line.ends_with(": stale: no copy of the program can hold it");
    const bool doubt = line.ends_with(": cannot tell");
    EXPECT_TRUE(stale || doubt) << Joined(look);
    anyStale = anyStale || stale;
    anyDoubt = anyDoubt || doubt;
  }
  // Nothing hides one lock's holder and not the other's here.
  EXPECT_FALSE(anyStale && anyDoubt) << Joined(look);
  if (anyStale) {
    EXPECT_EQ(look.status, 1) << Joined(look);
    EXPECT_EQ(LinesStarting(look, "recovery: ").size(), 1u) << Joined(look);
  } else {
    EXPECT_FALSE(LinesStarting(look, "reason: ").empty()) << Joined(look);
    EXPECT_EQ(look.status, 4) << Joined(look);
  }
}

}  // namespace
