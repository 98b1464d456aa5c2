#pragma once

// Four copies that hand the main lock on, run on one directory (launch_test) and on a shared
// directory seen through two mounts (shared_directory_test).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/finished_run.hpp"
#include "tests/support/launch_fixture.hpp"

namespace test_support {

// Where the copies run.
struct HandOverPlace {
  // Starts copy number `copy` (0 to 3), its output on a terminal so that each line arrives as it
  // is written.
  std::function<std::unique_ptr<ChildProcess>(int copy)> startCopy;
  // Polls until "cur.dat", read where a check after copy number `copy` started reads it, holds
  // exactly `content`; false when the deadline passes first.
  std::function<bool(int copy, const std::string& content)> waitForCount;
  // "cur.dat" read now through every view of the directory.
  std::function<std::vector<std::optional<std::string>>()> readCounts;
  // How long any one step may take.
  std::chrono::milliseconds deadline;
};

// Limit 3, four launches: A holds the main lock, B and C queue; C takes the last unit, so A gives
// its own back and ends; B or C takes the main lock over; D takes the unit again, so that holder
// ends too and one of the two still queued takes the main lock, while the count stays 1.
inline void ExpectFourCopiesToHandTheMainLockOn(const HandOverPlace& place) {
  const auto deadline = place.deadline;

  auto a = place.startCopy(0);
  ASSERT_TRUE(a->WaitForOutputContaining(M3(2), 1, deadline)) << a->Output();
  EXPECT_TRUE(a->Output().starts_with(M1(2) + M2() + M3(2))) << a->Output();
  EXPECT_TRUE(place.waitForCount(0, "2\n"));

  auto b = place.startCopy(1);
  ASSERT_TRUE(b->WaitForOutputContaining(M2(), 1, deadline)) << b->Output();
  EXPECT_EQ(b->Output(), M1(1) + M2());
  EXPECT_TRUE(place.waitForCount(1, "1\n"));

  // The third launch takes the last unit: A gives its own back and ends.
  auto c = place.startCopy(2);
  ASSERT_TRUE(c->WaitForOutputContaining(M2(), 1, deadline)) << c->Output();
  EXPECT_TRUE(c->Output().starts_with(M1(0) + M2())) << c->Output();
  const auto endingA = a->Wait(deadline);
  ASSERT_TRUE(endingA);
  EXPECT_EQ(endingA->exitStatus, 0);
  EXPECT_TRUE(ParseFinishedRun(a->Output())) << a->Output();
  EXPECT_TRUE(a->Output().starts_with(M1(2) + M2() + M3(2))) << a->Output();
  EXPECT_TRUE(a->Output().ends_with(M4() + M5(1))) << a->Output();
  EXPECT_TRUE(place.waitForCount(2, "1\n"));

  // B or C takes the main lock over and waits for the next launch.
  ChildProcess* holder = nullptr;
  ChildProcess* queued = nullptr;
  ASSERT_TRUE(b->WaitForOutput(
      [&](const std::string&) {
        if (b->Output().find(M3(1)) != std::string::npos) holder = b.get(), queued = c.get();
        if (c->Output().find(M3(1)) != std::string::npos) holder = c.get(), queued = b.get();
        return holder != nullptr;
      },
      deadline));
  EXPECT_EQ(queued->Output().find(kHoldingText), std::string::npos) << queued->Output();

  // The fourth launch takes the unit again: the holder gives it back and ends, and one of the
  // two queued copies takes the main lock. Which one is a matter of timing: both retry.
  auto d = place.startCopy(3);
  // Both lines: on a terminal each arrives in a write of its own.
  ASSERT_TRUE(d->WaitForOutputContaining(M2(), 1, deadline)) << d->Output();
  EXPECT_TRUE(d->Output().starts_with(M1(0) + M2())) << d->Output();
  const auto endingHolder = holder->Wait(deadline);
  ASSERT_TRUE(endingHolder);
  EXPECT_EQ(endingHolder->exitStatus, 0);
  EXPECT_TRUE(ParseFinishedRun(holder->Output())) << holder->Output();
  EXPECT_TRUE(holder->Output().ends_with(M3(1) + M4() + M5(1))) << holder->Output();
  EXPECT_TRUE(place.waitForCount(3, "1\n"));

  ChildProcess* next = WaitForNextHolder(*queued, *d, M3(1), deadline);
  ASSERT_NE(next, nullptr);
  ChildProcess* other = next == d.get() ? queued : d.get();
  EXPECT_EQ(other->Output().find(kHoldingText), std::string::npos) << other->Output();
  EXPECT_TRUE(next->Running());
  EXPECT_TRUE(other->Running());
  for (const auto& count : place.readCounts()) EXPECT_EQ(count, "1\n");
}

}  // namespace test_support
