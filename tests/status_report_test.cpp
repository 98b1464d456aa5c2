// The verdict of --status and its lines, on facts made up in the test: the states that a real
// directory cannot be brought into on demand (a shared file system, refused looks, a lock's time
// in the future, more copies than are listed).

#include <gtest/gtest.h>

#include <string>

#include "runtime/io_result.hpp"
#include "runtime/text_file.hpp"
#include "status/lines.hpp"
#include "status/verdict.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace status;

Facts NumbersAndLocks(std::int32_t limit, std::int32_t count, bool counterLock, bool mainLock) {
  Facts facts{};
  facts.limit = {NumberFact::Number, limit};
  facts.count = {NumberFact::Number, count};
  facts.counterLock.kind = counterLock ? LockFact::Held : LockFact::Free;
  facts.counterLock.heldThroughout = counterLock;
  facts.mainLock.kind = mainLock ? LockFact::Held : LockFact::Free;
  facts.mainLock.heldThroughout = mainLock;
  facts.copies.searched = true;
  facts.fileSystem.kind = FileSystemFact::Local;
  return facts;
}

struct VerdictCase {
  const char* name;
  Facts facts;
  Verdict::Kind kind;
  std::vector<RecoveryRow> rows;
  int status;
};

Facts With(Facts facts, void (*change)(Facts&)) {
  change(facts);
  return facts;
}

const VerdictCase kVerdictCases[] = {
    {"NoLock", NumbersAndLocks(3, 3, false, false), Verdict::NoLockHeld, {}, 0},
    {"CopiesRun",
     With(NumbersAndLocks(3, 1, false, true), [](Facts& f) { f.copies.count = 1; }),
     Verdict::CopiesRunHere,
     {},
     0},
    {"SharedFileSystem",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            f.fileSystem = {FileSystemFact::Shared, "NFS"};
          }),
     Verdict::OtherHostsUnseen,
     {},
     0},
    {"FileSystemUnknown",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            f.fileSystem = {FileSystemFact::Unknown, nullptr, 13};
          }),
     Verdict::FileSystemUnseen,
     {},
     0},
    {"ProcessesUnexamined",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { f.copies.unexamined = 2; }),
     Verdict::CopiesUnseen,
     {},
     0},
    {"ProcessesNotSearched",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { f.copies.searched = false; }),
     Verdict::CopiesUnseen,
     {},
     0},
    {"LockTakenWhileCopiesWereSought",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { f.mainLock.heldThroughout = false; }),
     Verdict::LocksChanged,
     {},
     0},
    {"LockUnexamined",
     With(NumbersAndLocks(3, 3, false, false),
          [](Facts& f) {
            f.counterLock = {names::CounterLock, LockFact::Unknown, 0, 13};
          }),
     Verdict::LocksUnseen,
     {},
     2},
    {"CounterLockCountRight",
     NumbersAndLocks(3, 3, true, false),
     Verdict::Stale,
     {RecoveryRow::RecordingBeforeWrite},
     1},
    {"CounterLockCountMissing",
     With(NumbersAndLocks(3, 0, true, false), [](Facts& f) { f.count = {NumberFact::Missing}; }),
     Verdict::Stale,
     {RecoveryRow::RecordingBeforeWrite},
     1},
    {"CounterLockCountOneTooLow",
     NumbersAndLocks(3, 2, true, false),
     Verdict::Stale,
     {RecoveryRow::RecordingAfterWrite},
     1},
    {"MainLockCountRight",
     NumbersAndLocks(-1, -1, false, true),
     Verdict::Stale,
     {RecoveryRow::AfterLastRelease},
     1},
    {"MainLockCountOneTooLow",
     NumbersAndLocks(INT32_MIN + 1, INT32_MIN, false, true),
     Verdict::Stale,
     {RecoveryRow::HoldingOutsidePass},
     1},
    {"BothCountRight",
     NumbersAndLocks(2, 2, true, true),
     Verdict::Stale,
     {RecoveryRow::GivingBackAfterWrite},
     1},
    {"BothCountOneTooLow",
     NumbersAndLocks(2, 1, true, true),
     Verdict::Stale,
     {RecoveryRow::HoldingInsidePass},
     1},
    // 2^31 - 1 and -2^31 are far apart, not one apart by wrapping.
    {"BothCountFarOff",
     NumbersAndLocks(INT32_MAX, INT32_MIN, true, true),
     Verdict::Stale,
     {RecoveryRow::GivingBackAfterWrite, RecoveryRow::HoldingInsidePass},
     1},
    {"StaleWithLimitNotANumber",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            f.limit = {NumberFact::NotANumber, 0, 106};
          }),
     Verdict::Stale,
     {RecoveryRow::AfterLastRelease, RecoveryRow::HoldingOutsidePass},
     3},
};

void PrintTo(const VerdictCase& test, std::ostream* out) {
  *out << test.name;
}

class StatusVerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(StatusVerdictTest, JudgesTheFacts) {
  const VerdictCase& test = GetParam();
  const Verdict verdict = Judge(test.facts);
  EXPECT_EQ(verdict.kind, test.kind);
  EXPECT_EQ(std::vector<RecoveryRow>(verdict.rows, verdict.rows + verdict.rowCount), test.rows);
  EXPECT_EQ(verdict.exitStatus, test.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusVerdictTest, testing::ValuesIn(kVerdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines as written to a file.
std::string Rendered(const Facts& facts, const Verdict& verdict) {
  test_support::ScratchDirectory scratch;
  runtime::TextFile file{};
  runtime::IoResultCode = 0;
  runtime::Bind(file, scratch.PathOf("status"));
  runtime::OpenForWriting(file);
  WriteStatusLines(file, facts, verdict);
  runtime::Close(file);
  EXPECT_EQ(runtime::IoResultCode, 0);
  return scratch.Read("status");
}

TEST(StatusLinesTest, WritesTheRarerFactsInTheirForms) {
  Facts facts = NumbersAndLocks(3, 0, false, false);
  facts.limit = {NumberFact::Missing, 0, 2};
  facts.count = {NumberFact::Unreadable, 0, 13};
  facts.counterLock = {names::CounterLock, LockFact::Held, -5};
  facts.mainLock = {names::MainLock, LockFact::Unknown, 0, 13};
  facts.copies.count = kMaxListedCopies + 3;
  facts.copies.listed = 2;
  facts.copies.copies[0] = {7, CopyFact::HoldsMainLock};
  facts.copies.copies[1] = {2147483647, CopyFact::CannotTell};
  facts.copies.unexamined = 12;
  facts.fileSystem = {FileSystemFact::Shared, "FUSE"};
  Verdict verdict{};
  verdict.kind = Verdict::OtherHostsUnseen;
  EXPECT_EQ(Rendered(facts, verdict),
            "limit: missing (a launch stops with 2)\n"
            "count: cannot be read (a launch stops with 13)\n"
            "cur.mutex: held, its time 5 s in the future\n"
            "base.mutex: cannot be examined (error 13)\n"
            "copies running here: 67\n"
            "copy 7: holds the main lock\n"
            "copy 2147483647: waits for a lock; which one cannot be told\n"
            "copies not listed: 65\n"
            "processes of other users not examined: 12\n"
            "file system: shared (FUSE); copies on other hosts cannot be seen\n"
            "verdict: cannot tell: copies on other hosts cannot be seen\n");
}

TEST(StatusLinesTest, SaysWhatCouldNotBeSearched) {
  Facts facts = NumbersAndLocks(1, 1, false, false);
  facts.copies.searched = false;
  facts.copies.error = 2;
  facts.fileSystem = {FileSystemFact::Unknown, nullptr, 38};
  const Verdict verdict = Judge(facts);
  EXPECT_EQ(Rendered(facts, verdict),
            "limit: 1\n"
            "count: 1\n"
            "cur.mutex: free\n"
            "base.mutex: free\n"
            "copies running here: cannot be searched (error 2)\n"
            "file system: cannot be examined (error 38)\n"
            "verdict: no lock is held\n");
}

// Every verdict has its own text, and the stale one its rows.
TEST(StatusLinesTest, NamesEveryVerdictAndRow) {
  const std::pair<Verdict::Kind, const char*> kinds[] = {
      {Verdict::CopiesUnseen, "cannot tell: not every process could be examined"},
      {Verdict::LocksUnseen, "cannot tell: a lock file could not be examined"},
      {Verdict::FileSystemUnseen, "cannot tell: the file system could not be examined"},
      {Verdict::LocksChanged, "cannot tell: a lock changed while copies were sought"},
      {Verdict::CopiesRunHere, "not stale: copies of the program run here"},
  };
  const Facts facts = NumbersAndLocks(1, 1, false, false);
  for (const auto& [kind, text] : kinds) {
    Verdict verdict{};
    verdict.kind = kind;
    const std::string output = Rendered(facts, verdict);
    EXPECT_TRUE(output.ends_with(std::string("\nverdict: ") + text + "\n")) << output;
  }
  Verdict stale{};
  stale.kind = Verdict::Stale;
  stale.rows[0] = RecoveryRow::RecordingAfterWrite;
  stale.rows[1] = RecoveryRow::RecordingBeforeWrite;
  stale.rowCount = 2;
  EXPECT_TRUE(
      Rendered(facts, stale)
          .ends_with("\nverdict: stale: no copy of the program runs here\n"
                     "recovery: RECOVERY, killed while recording, after writing the count\n"
                     "recovery: RECOVERY, killed while recording, before writing the count\n"));
}

}  // namespace
