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
#include "tests/support/copy_watch.hpp"
#include "tests/support/finished_run.hpp"
#include "tests/support/launch_fixture.hpp"

namespace test_support {

// Where the copies run.
struct HandOverPlace {
  // Starts copy number `copy` (0 to 3), its output on a terminal so that each line arrives as it
  // is written.
  std::function<std::shared_ptr<ChildProcess>(int copy)> startCopy;
  // Polls until "cur.dat", read where a check after copy number `copy` started reads it, holds
  // exactly `content`; false when the deadline passes first.
  std::function<bool(int copy, const std::string& content)> waitForCount;
  // "cur.dat" read now through every view of the directory.
  std::function<std::vector<std::optional<std::string>>()> readCounts;
  // How long any one step may take.
  std::chrono::milliseconds deadline;
  // Watches the copies, each with its origin; without it they are watched as the program under
  // test. A wait fails at once when one of them stops.
  CopyWatch* watch = nullptr;
};

// Limit 3, four launches: A holds the main lock, B and C queue; C takes the last unit, so A gives
// its own back and ends; B or C takes the main lock over; D takes the unit again, so that holder
// ends too and one of the two still queued takes the main lock, while the count stays 1.
inline void ExpectFourCopiesToHandTheMainLockOn(const HandOverPlace& place) {
  const auto deadline = place.deadline;
  CopyWatch ownWatch;
  CopyWatch& watch = place.watch != nullptr ? *place.watch : ownWatch;
  const auto start = [&](int copy) {
    auto started = place.startCopy(copy);
    watch.AddUnlessWatched(started);
    return started;
  };

  auto a = start(0);
  ASSERT_TRUE(watch.ForOutputContaining(*a, M3(2), deadline));
  EXPECT_TRUE(a->Output().starts_with(M1(2) + M2() + M3(2))) << a->Output();
  EXPECT_TRUE(place.waitForCount(0, "2\n"));

  auto b = start(1);
  ASSERT_TRUE(watch.ForOutputContaining(*b, M2(), deadline));
  EXPECT_EQ(b->Output(), M1(1) + M2());
  EXPECT_TRUE(place.waitForCount(1, "1\n"));

  // The third launch takes the last unit: A gives its own back and ends.
  auto c = start(2);
  ASSERT_TRUE(watch.ForOutputContaining(*c, M2(), deadline));
  EXPECT_TRUE(c->Output().starts_with(M1(0) + M2())) << c->Output();
  ASSERT_TRUE(watch.ForEnd(*a, deadline));
  EXPECT_TRUE(ParseFinishedRun(a->Output())) << a->Output();
  EXPECT_TRUE(a->Output().starts_with(M1(2) + M2() + M3(2))) << a->Output();
  EXPECT_TRUE(a->Output().ends_with(M4() + M5(1))) << a->Output();
  EXPECT_TRUE(place.waitForCount(2, "1\n"));

  // B or C takes the main lock over and waits for the next launch.
  ChildProcess* holder = nullptr;
  ChildProcess* queued = nullptr;
  ASSERT_TRUE(watch.Until(
      [&] {
        if (b->Output().find(M3(1)) != std::string::npos) holder = b.get(), queued = c.get();
        if (c->Output().find(M3(1)) != std::string::npos) holder = c.get(), queued = b.get();
        return holder != nullptr;
      },
      deadline, {b.get(), c.get()}));
  EXPECT_EQ(queued->Output().find(kHoldingText), std::string::npos) << queued->Output();

  // The fourth launch takes the unit again: the holder gives it back and ends, and one of the
  // two queued copies takes the main lock. Which one is a matter of timing: both retry.
  auto d = start(3);
  // Both lines: on a terminal each arrives in a write of its own.
  ASSERT_TRUE(watch.ForOutputContaining(*d, M2(), deadline));
  EXPECT_TRUE(d->Output().starts_with(M1(0) + M2())) << d->Output();
  ASSERT_TRUE(watch.ForEnd(*holder, deadline));
  EXPECT_TRUE(ParseFinishedRun(holder->Output())) << holder->Output();
  EXPECT_TRUE(holder->Output().ends_with(M3(1) + M4() + M5(1))) << holder->Output();
  EXPECT_TRUE(place.waitForCount(3, "1\n"));

  ChildProcess* next = nullptr;
  ASSERT_TRUE(watch.Until(
      [&] {
        if (queued->Output().find(M3(1)) != std::string::npos) next = queued;
        if (d->Output().find(M3(1)) != std::string::npos) next = d.get();
        return next != nullptr;
      },
      deadline, {queued, d.get()}));
  ChildProcess* other = next == d.get() ? queued : d.get();
  EXPECT_EQ(other->Output().find(kHoldingText), std::string::npos) << other->Output();
  EXPECT_TRUE(next->Running());
  EXPECT_TRUE(other->Running());
  for (const auto& count : place.readCounts()) EXPECT_EQ(count, "1\n");
}

}  // namespace test_support
