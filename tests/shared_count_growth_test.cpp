// A count whose text grows by a digit through one mount, read at once through the other: the
// reader must see the whole new text. A FUSE client that keeps a file's attributes for a while
// serves the old size instead, and the count is cut short ("-10\n" read as "-1"). Shown on a
// mount with the client options the documents gave before (LAUNCH_LIMITER_SHARED_FORMER_OPTIONS),
// and gone with the ones they give now. Skipped unless LAUNCH_LIMITER_SHARED_MOUNTS names the two
// mounts (scripts/shared-directory-tests).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/shared_mounts.hpp"

namespace {

using namespace test_support;

// A file's text with its line ends shown.
std::string Visible(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  return shown;
}

struct Growth {
  const char* before;
  const char* after;
};

// Each step at which a count's text grows, a copy recording or giving a unit back.
const Growth kGrowths[] = {{"1\n", "-10\n"}, {"0\n", "-1\n"},   {"-9\n", "-10\n"},
                           {"9\n", "10\n"},  {"99\n", "100\n"}, {"-99\n", "-100\n"}};
constexpr int kTries = 4;

// Rewritten in place through one mount as a copy rewrites "cur.dat": opened without truncation,
// written over, then cut to the bytes written.
void Rewrite(const SharedDirectory& directory, Host host, const std::string& name,
             const std::string& text) {
  const std::string path = directory.PathOf(host, name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(text.size())), 0);
  ASSERT_EQ(close(fd), 0);
}

// Polls until name reads content through host's mount; false at the deadline.
bool ReadsThrough(const SharedDirectory& directory, Host host, const std::string& name,
                  const std::string& content) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    if (directory.Read(host, name) == content) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polling interval only
  }
}

// Every growth tried kTries times, each on a file of its own: the text before is written through
// A and read through B, so that B holds the file's attributes, then grown through A and read at
// once through B. The reads through B that differ from
// the text written, one a line.
std::string MisreadGrowths(const std::array<std::string, 2>& mounts) {
  const SharedDirectory directory(mounts);
  std::string misread;
  int file = 0;
  for (const auto& growth : kGrowths) {
    for (int i = 0; i < kTries; ++i) {
      const std::string name = "count-" + std::to_string(++file);
      Rewrite(directory, kHostA, name, growth.before);
      if (!ReadsThrough(directory, kHostB, name, growth.before)) {
        ADD_FAILURE() << "B never reads " << growth.before;
        return misread;
      }
      Rewrite(directory, kHostA, name, growth.after);
      const auto read = directory.Read(kHostB, name);
      if (read != growth.after) {
        misread += "wrote " + Visible(growth.after) + ", read " +
                   (read ? Visible(*read) : std::string("nothing")) + "\n";
      }
    }
  }
  return misread;
}

using CountGrowthTest = SharedMountsTest;

TEST_F(CountGrowthTest, GrownCountIsReadWholeThroughTheOtherMount) {
  EXPECT_EQ(MisreadGrowths(mounts_), "") << "on " << SharedEngine();
}

// Host B mounted again with the former options: the same reads are cut short there, which shows
// that the test above sees the fault the options now prevent. B is mounted again as before
// afterwards, whatever happened.
TEST_F(CountGrowthTest, FormerClientOptionsCutAGrownCountShort) {
  const char* former = getenv("LAUNCH_LIMITER_SHARED_FORMER_OPTIONS");
  if (former == nullptr || *former == '\0') {
    GTEST_SKIP() << SharedEngine() << " was never documented with client options that cut a count";
  }
  if (!SharedEngineTakes("client")) GTEST_SKIP() << SharedEngine() << " cannot mount a client anew";
  ASSERT_TRUE(SharedControl(std::string("client-start 1 ") + former));
  const std::string misread = MisreadGrowths(mounts_);
  EXPECT_TRUE(SharedControl("client-start 1")) << "host B is not mounted again as required";
  EXPECT_NE(misread, "") << "with " << former << " every grown count was read whole";
  std::cout << "with the former options " << former << ":\n" << misread;
}

}  // namespace
