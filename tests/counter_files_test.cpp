// The limit and counter files as the real program reads, creates and rewrites them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace test_support;

// Runs one copy in the directory to its end and expects the short run of a copy that finds
// `remaining` (at most 1): it records, takes and gives back at once, and exits 0.
void ExpectShortRun(const ScratchDirectory& directory, int remaining, ChildOptions options = {}) {
  auto copy = StartCopy(directory, OutputKind::File, options);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 0) << copy->Output();
  EXPECT_EQ(copy->Output(), ShortRun(remaining));
}

// A copy that finds 1 (the limit, as "cur.dat" is missing) ends by itself with "cur.dat" holding
// 1 again; the file keeps the permissions it was created with.
class CreatedCounterTest : public testing::TestWithParam<std::pair<mode_t, mode_t>> {};

TEST_P(CreatedCounterTest, GetsReadWriteLessTheUmask) {
  const auto [umask, permissions] = GetParam();
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  ExpectShortRun(directory, 1, ChildOptions{.umask = umask});
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
  EXPECT_EQ(directory.Permissions("cur.dat"), permissions);
}

INSTANTIATE_TEST_SUITE_P(Umasks, CreatedCounterTest,
                         testing::Values(std::pair<mode_t, mode_t>{022, 0644},
                                         std::pair<mode_t, mode_t>{0, 0666},
                                         std::pair<mode_t, mode_t>{077, 0600}));

// Both files are read alike: blanks and line ends before the number, the rest of its line and
// later lines ignored, nothing at all read as 0. The value read is at most 1, so the copy ends.
struct ReadCase {
  const char* name;
  const char* file;  // "cnt.dat", or "cur.dat" beside a limit of 9 that must not be used
  const char* content;
  int value;
};

void PrintTo(const ReadCase& param, std::ostream* out) {
  *out << param.name;
}

class ReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, YieldsTheFirstNumber) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  if (std::string(param.file) == "cur.dat") directory.Write("cnt.dat", "9\n");
  directory.Write(param.file, param.content);
  ExpectShortRun(directory, param.value);
  // Rewritten in the program's own form.
  EXPECT_EQ(directory.Read("cur.dat"), std::to_string(param.value) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ReadTest,
    testing::Values(ReadCase{"LimitBeforeText", "cnt.dat", "1 and more\n", 1},
                    ReadCase{"LimitAfterBlankLines", "cnt.dat", "\n\r\n \t 1\n", 1},
                    ReadCase{"LimitBeforeLines", "cnt.dat", "1\n7\n", 1},
                    ReadCase{"LimitWithoutLineEnd", "cnt.dat", "1", 1},
                    ReadCase{"LimitLineEndOnly", "cnt.dat", "\n", 0},
                    ReadCase{"LimitBlanksOnly", "cnt.dat", " \t\r\n ", 0},
                    ReadCase{"NegativeLimit", "cnt.dat", "-2\n", -2},
                    ReadCase{"CounterEmpty", "cur.dat", "", 0},
                    ReadCase{"CounterLineEndOnly", "cur.dat", "\n", 0},
                    ReadCase{"CounterAmongText", "cur.dat", "  \n 1 x\n9\n", 1},
                    ReadCase{"CounterNegativeCrLf", "cur.dat", "-3\r\n", -3}),
    [](const auto& info) { return std::string(info.param.name); });

// A counter file that opens but cannot be read as a number stops the copy while it records its
// launch: no progress line, the counter lock stays held and the file is not repaired.
struct BadCounterCase {
  const char* name;
  const char* content;  // nullptr: "cur.dat" is a directory
  int status;
};

void PrintTo(const BadCounterCase& param, std::ostream* out) {
  *out << param.name;
}

class BadCounterTest : public testing::TestWithParam<BadCounterCase> {};

TEST_P(BadCounterTest, StopsWithoutRepairingIt) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  if (param.content) {
    directory.Write("cur.dat", param.content);
  } else {
    std::filesystem::create_directory(directory.PathOf("cur.dat"));
  }
  auto copy = StartCopy(directory, OutputKind::File);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, param.status);
  EXPECT_TRUE(AnyReportAtEnd(param.status).Matches(copy->Output())) << copy->Output();
  if (param.content) {
    EXPECT_EQ(directory.Read("cur.dat"), param.content);
  } else {
    EXPECT_TRUE(std::filesystem::is_directory(directory.PathOf("cur.dat")));
  }
  EXPECT_TRUE(directory.Exists("cur.mutex"));
  EXPECT_FALSE(directory.Exists("base.mutex"));
}

INSTANTIATE_TEST_SUITE_P(Counters, BadCounterTest,
                         testing::Values(BadCounterCase{"Directory", nullptr, 5},
                                         BadCounterCase{"PunctuationAfterDigits", "7;x\n", 106},
                                         BadCounterCase{"LettersAfterDigits", "12abc\n", 106}),
                         [](const auto& info) { return std::string(info.param.name); });

// Limit and counter files that are symbolic links to files elsewhere (a limit that several
// directories share, say) are read and rewritten through the links, which stay links: every open
// follows them (an open flag of another processor's numbering can mean "do not follow" here).
TEST(LinkedFilesTest, AreReadAndRewrittenThroughTheLinks) {
  ScratchDirectory directory;
  std::filesystem::create_directory(directory.PathOf("elsewhere"));
  directory.Write("elsewhere/limit", "9\n");
  directory.Write("elsewhere/counter", " 1 \n");
  std::filesystem::create_symlink("elsewhere/limit", directory.PathOf("cnt.dat"));
  std::filesystem::create_symlink("elsewhere/counter", directory.PathOf("cur.dat"));
  // The count 1 came through the link, not the limit 9; the rewrite is in the program's form.
  ExpectShortRun(directory, 1);
  EXPECT_EQ(directory.Read("elsewhere/counter"), "1\n");
  EXPECT_EQ(directory.Read("elsewhere/limit"), "9\n");
  for (const char* name : {"cnt.dat", "cur.dat"}) {
    EXPECT_TRUE(std::filesystem::is_symlink(directory.PathOf(name))) << name;
  }
}

// A counter file past 2 GiB (its number, then a hole to 3 GiB) is read and rewritten in place like
// any other, cut back to the program's form. A 32-bit processor's open must ask for large files:
// without O_LARGEFILE (its own number there) the open fails with EOVERFLOW, 75.
TEST(LargeCounterTest, PastTwoGiBIsReadAndRewritten) {
  constexpr off_t kThreeGiB = off_t{3} << 30;
  ScratchDirectory directory;
  directory.Write("cnt.dat", "9\n");
  directory.Write("cur.dat", "1\n");
  if (truncate(directory.PathOf("cur.dat").c_str(), kThreeGiB) != 0) {
    GTEST_SKIP() << "the scratch directory's file system holds no 3 GiB file: "
                 << std::strerror(errno);
  }
  ExpectShortRun(directory, 1);
  ASSERT_EQ(std::filesystem::file_size(directory.PathOf("cur.dat")), 2u);
  EXPECT_EQ(directory.Read("cur.dat"), "1\n");
}

// A limit or counter file that is a loop of symbolic links stops the copy with ELOOP's Linux
// number, 40, on every processor (MIPS numbers ELOOP 90), before the launch is recorded.
class LinkLoopTest : public testing::TestWithParam<const char*> {};

TEST_P(LinkLoopTest, StopsWithCode40) {
  const std::string loop = GetParam();
  ScratchDirectory directory;
  if (loop != "cnt.dat") directory.Write("cnt.dat", "3\n");
  std::filesystem::create_symlink(loop, directory.PathOf(loop));
  auto copy = StartCopy(directory, OutputKind::File);
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 40);
  EXPECT_TRUE(AnyReportAtEnd(40).Matches(copy->Output())) << copy->Output();
  EXPECT_TRUE(std::filesystem::is_symlink(directory.PathOf(loop)));
}

INSTANTIATE_TEST_SUITE_P(Files, LinkLoopTest, testing::Values("cnt.dat", "cur.dat"),
                         [](const auto& info) {
                           return std::string(info.param) == "cnt.dat" ? "Limit" : "Counter";
                         });

// A counter file the copy may not read, or may not write, stops it with access refused and is
// left as it was: only a missing counter file is created from the limit.
struct RefusedCase {
  const char* name;
  mode_t permissions;
  const char* after;  // "cur.dat" afterwards
};

void PrintTo(const RefusedCase& param, std::ostream* out) {
  *out << param.name;
}

class RefusedCounterTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCounterTest, StopsWithAccessRefused) {
  const auto& param = GetParam();
  ScratchDirectory directory;
  const std::string program = CopyProgramInto(directory);
  directory.Write("cnt.dat", "3\n");
  directory.Write("cur.dat", "5\n");
  ASSERT_TRUE(GiveToRefusedUser(directory.PathOf("cur.dat")));
  ASSERT_EQ(chmod(directory.PathOf("cur.dat").c_str(), param.permissions), 0);
  auto copy = StartCopy(directory, OutputKind::File,
                        ChildOptions{.program = program, .user = RefusedUser()});
  const auto ending = copy->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_TRUE(ending->exited);
  EXPECT_EQ(ending->exitStatus, 5) << copy->ErrorOutput();
  EXPECT_TRUE(AnyReportAtEnd(5).Matches(copy->Output())) << copy->Output();
  // Left as it was, its permissions too; opened again for the test, which may be its owner.
  EXPECT_EQ(directory.Permissions("cur.dat"), param.permissions);
  ASSERT_EQ(chmod(directory.PathOf("cur.dat").c_str(), 0600), 0);
  EXPECT_EQ(directory.Read("cur.dat"), param.after);
  EXPECT_TRUE(directory.Exists("cur.mutex"));
}

INSTANTIATE_TEST_SUITE_P(Permissions, RefusedCounterTest,
                         testing::Values(RefusedCase{"WriteOnly", 0200, "5\n"},
                                         RefusedCase{"ReadOnly", 0444, "5\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
