// launch-limiter --status on a file system that stamps files to the whole second (ext4 with
// 128-byte inodes): there a lock file handed on can get the inode number and the time of the one
// before it, so a look that compared those alone would take a new lock for the old one, held all
// the while, and call a live lock stale.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/own_world.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/status_look.hpp"

namespace {

using namespace test_support;

// How many looks are taken while the copies hand over, and for how long at most. A look that
// compared only inode and time, its handles closed at once, called a lock stale in about 1 of 20
// looks on an idle x86-64 machine (a thousand looks take 4 s there) and 1 of 150 under an
// emulator (30 s). Under the sanitizers a look takes ten times as long, and the copies, slow to
// start, hold the locks too seldom to hand them over often: there the looks end after the time,
// which makes the test weaker, never wrong.
constexpr int kLooks = 1000;
constexpr std::chrono::seconds kLooking{30};
// How many launches run at once, each after the other in a loop of its own.
constexpr int kLaunchLoops = 2;

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// A small ext4 file system with 128-byte inodes, which leave no room for the nanoseconds of a
// file's times, made in a file of scratch and mounted over directory (in the tests' own mount
// namespace, through a loop device that goes with the mount); unmounted when the object goes.
class SecondStampedFileSystem {
 public:
  SecondStampedFileSystem(const ScratchDirectory& scratch, const ScratchDirectory& directory)
      : target_(directory.path()) {
    const std::string image = scratch.PathOf("ext4.image");
    if (std::system(("mkfs.ext4 -q -F -I 128 " + Quoted(image) + " 8M >/dev/null 2>&1").c_str()) !=
        0) {
      failure_ = "mkfs.ext4 -I 128 made no file system (is e2fsprogs installed?)";
      return;
    }
    if (std::system(("mount -t ext4 -o loop " + Quoted(image) + " " + Quoted(target_)).c_str()) !=
        0) {
      failure_ = "no loop mount of an ext4 image here (no loop devices, or no ext4 in the kernel)";
      return;
    }
    mounted_ = true;
  }
  ~SecondStampedFileSystem() {
    if (mounted_) std::system(("umount " + Quoted(target_)).c_str());
  }
  SecondStampedFileSystem(const SecondStampedFileSystem&) = delete;
  SecondStampedFileSystem& operator=(const SecondStampedFileSystem&) = delete;

  // Empty once mounted; otherwise why not.
  const std::string& failure() const { return failure_; }

 private:
  std::string target_;
  std::string failure_;
  bool mounted_ = false;
};

// The inode number and time of a file made and deleted again, as a lock file is.
struct Stamp {
  ino_t inode;
  timespec time;
};

std::optional<Stamp> MakeAndDelete(const ScratchDirectory& directory, const std::string& name) {
  directory.Write(name, "");
  struct stat status;
  if (stat(directory.PathOf(name).c_str(), &status) != 0) return std::nullopt;
  directory.Remove(name);
  return Stamp{status.st_ino, status.st_mtim};
}

// Whether two files made one after the other, the first deleted, get one inode number and one
// time: what lets a new lock file pass for the old one. The two may fall into two seconds, so a
// few pairs are tried.
bool ReusesInodesWithinASecond(const ScratchDirectory& directory) {
  for (int pair = 0; pair < 20; ++pair) {
    const auto first = MakeAndDelete(directory, "probe");
    const auto second = MakeAndDelete(directory, "probe");
    if (first && second && first->inode == second->inode &&
        first->time.tv_sec == second->time.tv_sec && first->time.tv_nsec == 0 &&
        second->time.tv_nsec == 0) {
      return true;
    }
  }
  return false;
}

// What a look may say of a lock while live copies hand it over: never "stale".
const Pattern kVerdict(
    "verdict: no lock is held|verdict on (cur|base)\\.mutex: (not stale: .*|cannot tell)");
constexpr char kLockChanged[] = "reason: a lock changed while copies were sought";

class StatusOnSecondStampsTest : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_OWN_WORLD();
    if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount a file system";
  }
};

// Launches of limit 1 run on without end, two at a time, each to its end by itself: the two lock
// files are made and deleted over and over, and none is ever left, so no look may call a lock
// stale. A lock handed on
// between a look's first and last sight of it is a new file, which on this file system may have
// the old one's inode number and time; the look keeps the first file open, so that no new one
// can take its inode, and tells the two apart.
TEST_F(StatusOnSecondStampsTest, NeverCallsALockStaleWhileCopiesHandItOver) {
  ScratchDirectory scratch;
  ScratchDirectory directory;
  const SecondStampedFileSystem fileSystem(scratch, directory);
  if (!fileSystem.failure().empty()) GTEST_SKIP() << fileSystem.failure();
  if (!ReusesInodesWithinASecond(directory)) {
    GTEST_SKIP() << "this ext4 stamps files finer than seconds, or gives a new file no inode just "
                    "freed: a new lock file could not pass for the old one";
  }

  directory.Write("cnt.dat", "1\n");
  // Each loop ends at the first launch that fails, with its status, or once "stop" exists.
  const std::string stop = scratch.PathOf("stop");
  std::vector<std::unique_ptr<ChildProcess>> loops;
  for (int i = 0; i < kLaunchLoops; ++i) {
    loops.push_back(StartCopy(
        directory, OutputKind::File,
        ChildOptions{
            .program = "sh",
            .arguments = {"-c", "while [ ! -e \"$1\" ]; do \"$0\" >/dev/null || exit; done",
                          LAUNCH_LIMITER_PROGRAM, stop}}));
  }
  ASSERT_TRUE(WaitForContent(directory, "cur.dat", "1\n")) << "no launch ran to its end";

  int changes = 0;
  int look = 0;
  // The looks go on, up to the deadline, until one has met a hand-over.
  const auto start = std::chrono::steady_clock::now();
  const auto looking = [&] {
    const auto now = std::chrono::steady_clock::now();
    return now < start + kLongWait && (changes == 0 || (look < kLooks && now < start + kLooking));
  };
  while (looking()) {
    ++look;
    const StatusLook report = RunStatus(directory);
    const auto lines = LinesOf(report.output);
    for (const auto& line : lines) {
      if (line.starts_with("verdict")) {
        ASSERT_TRUE(kVerdict.Matches(line)) << "look " << look << ":\n" << report.output;
      }
      if (line == kLockChanged) ++changes;
    }
    ASSERT_TRUE(report.status == 0 || report.status == kCannotTellBit)
        << "look " << look << ", status " << report.status << ":\n"
        << report.output;
  }
  // Else the looks never met a hand-over, and proved nothing.
  EXPECT_GT(changes, 0) << "no look of " << look << " saw a lock change hands";

  // Every launch ran to its end: the count is whole again, and no lock is left.
  scratch.Write("stop", "");
  for (auto& loop : loops) {
    const auto ending = loop->Wait(kLongWait);
    ASSERT_TRUE(ending && ending->exited) << "a loop of launches did not end";
    EXPECT_EQ(ending->exitStatus, 0) << "a launch failed";
  }
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_FALSE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));
}

}  // namespace
