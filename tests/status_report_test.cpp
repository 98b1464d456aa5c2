// The verdict of --status and its lines, on facts made up in the test: the states that a real
// directory cannot be brought into on demand (a shared file system, refused looks, a lock's time
// in the future, more copies than are listed).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <tuple>

#include "runtime/io_result.hpp"
#include "runtime/text_file.hpp"
#include "status/lines.hpp"
#include "status/proc_files.hpp"
#include "status/process_record.hpp"
#include "status/verdict.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using namespace status;

// Builds facts in which nothing stands in the way of a verdict: processes searched, no copy found,
// local file system, initial namespace. A held lock is also marked held throughout the look, so
// with these facts alone it is judged stale. Each case then changes only what it is about.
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
  facts.processNamespace.kind = ProcessNamespaceFact::Initial;
  return facts;
}

// One row of the table: made-up facts and everything Judge must answer for them. The first kind is
// the verdict on cur.mutex, the second the one on base.mutex.
struct VerdictCase {
  const char* name;
  Facts facts;
  LockVerdict::Kind counterLock;
  LockVerdict::Kind mainLock;
  // Compared in order as well as in content, so the sequence in which Judge names the recovery
  // rows is part of the expectation.
  std::vector<RecoveryRow> rows;
  // A sum of bits: a stale lock gives 1, a limit or count that would stop a launch gives 2, and a
  // verdict that cannot tell gives 4. A stale lock beside a limit that is not a number gives 1 + 2
  // = 3.
  int status;
  // A case that leaves this out demands that Judge raises no doubt at all. That holds even for
  // SpinningOnAHeldCounterLock, whose status has the cannot-tell bit: there base.mutex merely
  // waits for cur.mutex to be removed.
  unsigned doubts = 0;
};

// Takes the facts by value, so the change stays in the returned copy. The change is a plain
// function pointer, so the lambdas passed here cannot capture anything.
Facts With(Facts facts, void (*change)(Facts&)) {
  change(facts);
  return facts;
}

// The copies a look found running, with their roles.
void Running(Facts& facts, std::initializer_list<CopyFact::Role> roles) {
  // The right side of an assignment is evaluated before the left, so the pid uses the old value of
  // listed: the first copy gets 100, the second 101.
  for (const CopyFact::Role role : roles) {
    facts.copies.copies[facts.copies.listed++] = {100 + facts.copies.listed, role};
  }
  // With the count equal to the number listed, no copy is left unwatched. A case that wants more
  // copies than listed must raise the count after calling this.
  facts.copies.count = facts.copies.listed;
}

// Short names that keep a table row readable.
constexpr auto kFree = LockVerdict::Free;
constexpr auto kStale = LockVerdict::Stale;
constexpr auto kHeldByCopy = LockVerdict::HeldByCopy;
constexpr auto kMayBeHeld = LockVerdict::MayBeHeld;
constexpr auto kUntilRemoved = LockVerdict::UntilCounterLockRemoved;
constexpr auto kCannotTell = LockVerdict::CannotTell;

// In NumbersAndLocks the arguments are limit, count, cur.mutex held, base.mutex held. Where the
// count can choose a row, it is compared with the limit less the units that the running copies
// account for: equal means right, one below means that a killed copy's unit is still out.
const VerdictCase kVerdictCases[] = {
    {"NoLock", NumbersAndLocks(3, 3, false, false), kFree, kFree, {}, 0},
    {"AReaderHoldsTheMainLock",
     With(NumbersAndLocks(3, 1, true, true),
          [](Facts& f) {
            // The copy seen holding base.mutex gives the firm verdict there. Held cur.mutex gets
            // only the weaker one, that a copy may hold it.
            Running(f, {CopyFact::HoldsMainLock, CopyFact::Queued});
          }),
     kMayBeHeld,
     kHeldByCopy,
     {},
     0},
    // Every copy that may hold a lock keeps both from being called stale.
    {"StoppedCopy",
     With(NumbersAndLocks(3, 2, true, true), [](Facts& f) { Running(f, {CopyFact::Stopped}); }),
     kMayBeHeld,
     kMayBeHeld,
     {},
     0},
    {"CopyNotRun",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { Running(f, {CopyFact::NotRun}); }),
     kFree,
     kMayBeHeld,
     {},
     0},
    {"CopyWorkingWithTheCounter",
     With(NumbersAndLocks(3, 2, true, false),
          [](Facts& f) {
            // The copy at work with the counter is what protects cur.mutex here. Copies that are
            // merely queued do not keep a held lock from being stale, as the cases of the killed
            // holder show.
            Running(f, {CopyFact::Queued, CopyFact::WorksWithCounter});
          }),
     kMayBeHeld,
     kFree,
     {},
     0},
    {"CopyUnwatched",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { Running(f, {CopyFact::Unwatched}); }),
     kFree,
     kMayBeHeld,
     {},
     0},
    // Queued behind a killed holder: two copies recorded and wait, and the holder's unit is out.
    {"QueuedBehindAKilledHolder",
     With(NumbersAndLocks(3, 0, false, true),
          [](Facts& f) {
            // Two queued copies leave 3 - 2 = 1 as the right count. The count is 0, one too low,
            // so the holder died before it gave its unit back.
            Running(f, {CopyFact::Queued, CopyFact::Queued});
          }),
     kFree,
     kStale,
     {RecoveryRow::HoldingOutsidePass},
     1},
    {"QueuedBehindAKilledHolderThatGaveBack",
     With(NumbersAndLocks(3, 1, false, true),
          [](Facts& f) {
            // The same two copies, but the count is the right 3 - 2 = 1: no unit is missing, so
            // only the lock itself was left behind.
            Running(f, {CopyFact::Queued, CopyFact::Queued});
          }),
     kFree,
     kStale,
     {RecoveryRow::AfterLastRelease},
     1},
    // One copy spins while cur.mutex is held: it holds no cur.mutex, but may hold base.mutex and
    // spin on cur.mutex. It may have recorded or not: one unit out at most, so a count two
    // below the limit is one too low.
    {"SpinningOnAHeldCounterLock",
     With(NumbersAndLocks(3, 1, true, true),
          [](Facts& f) { Running(f, {CopyFact::WaitsForALock}); }),
     kStale,
     kUntilRemoved,
     {RecoveryRow::RecordingAfterWrite, RecoveryRow::HoldingInsidePass},
     kStaleLockStatus | kCannotTellStatus},
    {"SpinningOnAHeldCounterLockCountUntold",
     With(NumbersAndLocks(3, 2, true, false),
          [](Facts& f) { Running(f, {CopyFact::WaitsForALock}); }),
     kStale,
     kFree,
     {RecoveryRow::RecordingBeforeWrite, RecoveryRow::RecordingAfterWrite},
     1},
    {"SpinningWhileAPremiseFails",
     With(NumbersAndLocks(3, 1, true, true),
          [](Facts& f) {
            // This role alone would leave cur.mutex stale, as in the two cases before. The failed
            // premise below overrides that, and base.mutex becomes a plain "cannot tell", since no
            // stale cur.mutex is left to remove first.
            Running(f, {CopyFact::WaitsForALock});
            f.processNamespace.kind = ProcessNamespaceFact::Other;
          }),
     kCannotTell,
     kCannotTell,
     {},
     kCannotTellStatus,
     kOutsideNamespace},
    {"MoreCopiesThanWatched",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            Running(f, {CopyFact::Queued});
            // Must follow Running, which sets the count to the number listed. One queued copy
            // would leave the lock stale; the copies that nobody watched are what forbid it.
            f.copies.count = kMaxListedCopies + 1;
          }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kCopiesUnlisted},
    {"SharedFileSystem",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            // The string is the name that the report prints in parentheses.
            f.fileSystem = {FileSystemFact::Shared, "NFS"};
          }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kOtherHosts},
    {"FileSystemUnknown",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            // No name is known when the look itself failed; the last value is the error number
            // that the report prints.
            f.fileSystem = {FileSystemFact::Unknown, nullptr, 13};
          }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kFileSystemUnseen},
    {"ProcessesUnexamined",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { f.copies.unexamined = 2; }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kProcessesUnexamined},
    {"ProcessesNotSearched",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { f.copies.searched = false; }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kProcessesUnsearched},
    // /proc shows no process outside the look's namespace: only the word of whoever ran it
    // stands for those.
    {"OutsideTheInitialNamespace",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) { f.processNamespace.kind = ProcessNamespaceFact::Other; }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kOutsideNamespace},
    {"NamespaceUnknown",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            // A namespace that could not be examined raises the same doubt as one known not to be
            // the initial one.
            f.processNamespace = {ProcessNamespaceFact::Unknown, false, 13};
          }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kOutsideNamespace},
    {"NamespaceStatedWhole",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            // The second value records the statement that no copy runs outside the namespace. It
            // lifts the doubt completely: the verdict is stale, with no reason left over.
            f.processNamespace = {ProcessNamespaceFact::Other, true};
          }),
     kFree,
     kStale,
     {RecoveryRow::HoldingOutsidePass},
     1},
    {"LockTakenWhileCopiesWereSought",
     With(NumbersAndLocks(3, 2, false, true), [](Facts& f) { f.mainLock.heldThroughout = false; }),
     kFree,
     kCannotTell,
     {},
     kCannotTellStatus,
     kLocksChanged},
    {"LockGoneWhileCopiesWereSought",
     With(NumbersAndLocks(3, 2, true, false),
          [](Facts& f) {
            // The main lock is now free but still carries a handle, which marks it as changed
            // during the look. That change also spoils the verdict on cur.mutex, although
            // cur.mutex itself was held throughout.
            f.mainLock.handle = 9;  // held at the first look
          }),
     kCannotTell,
     kFree,
     {},
     kCannotTellStatus,
     kLocksChanged},
    {"LockUnexamined",
     With(NumbersAndLocks(3, 3, false, false),
          [](Facts& f) {
            // The third value is the lock's age in seconds, the fourth the error number. An
            // unexamined lock is neither free nor stale, even though the count is right and no
            // copy runs.
            f.counterLock = {names::CounterLock, LockFact::Unknown, 0, 13};
          }),
     kCannotTell,
     kFree,
     {},
     kCannotTellStatus,
     kLocksUnseen},
    {"CounterLockCountRight",
     NumbersAndLocks(3, 3, true, false),
     kStale,
     kFree,
     {RecoveryRow::RecordingBeforeWrite},
     1},
    {"CounterLockCountMissing",
     With(NumbersAndLocks(3, 0, true, false), [](Facts& f) { f.count = {NumberFact::Missing}; }),
     kStale,
     kFree,
     {RecoveryRow::RecordingBeforeWrite},
     1},
    {"CounterLockCountOneTooLow",
     NumbersAndLocks(3, 2, true, false),
     kStale,
     kFree,
     {RecoveryRow::RecordingAfterWrite},
     1},
    {"MainLockCountRight",
     NumbersAndLocks(-1, -1, false, true),
     kFree,
     kStale,
     {RecoveryRow::AfterLastRelease},
     1},
    {"MainLockCountOneTooLow",
     NumbersAndLocks(INT32_MIN + 1, INT32_MIN, false, true),
     kFree,
     kStale,
     {RecoveryRow::HoldingOutsidePass},
     1},
    {"BothCountRight",
     NumbersAndLocks(2, 2, true, true),
     kStale,
     kStale,
     {RecoveryRow::GivingBackAfterWrite},
     1},
    {"BothCountOneTooLow",
     NumbersAndLocks(2, 1, true, true),
     kStale,
     kStale,
     {RecoveryRow::HoldingInsidePass},
     1},
    // 2^31 - 1 and -2^31 are far apart, not one apart by wrapping.
    {"BothCountFarOff",
     NumbersAndLocks(INT32_MAX, INT32_MIN, true, true),
     kStale,
     kStale,
     {RecoveryRow::GivingBackAfterWrite, RecoveryRow::HoldingInsidePass},
     1},
    {"StaleWithLimitNotANumber",
     With(NumbersAndLocks(3, 2, false, true),
          [](Facts& f) {
            // Without a limit there is no right count to compare with, so both rows that fit a
            // lone base.mutex are named.
            f.limit = {NumberFact::NotANumber, 0, 106};
          }),
     kFree,
     kStale,
     {RecoveryRow::AfterLastRelease, RecoveryRow::HoldingOutsidePass},
     3},
};

// GoogleTest finds this by its name and signature and prints the case's name; for a type it cannot
// print, it would dump the raw bytes.
void PrintTo(const VerdictCase& test, std::ostream* out) {
  *out << test.name;
}

class StatusVerdictTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(StatusVerdictTest, JudgesTheFacts) {
  const VerdictCase& test = GetParam();
  const Verdict verdict = Judge(test.facts);
  EXPECT_EQ(verdict.counterLock.kind, test.counterLock);
  EXPECT_EQ(verdict.mainLock.kind, test.mainLock);
  // Only the first rowCount entries of the array belong to the verdict, so the comparison checks
  // their number, content and order at once.
  EXPECT_EQ(std::vector<RecoveryRow>(verdict.rows, verdict.rows + verdict.rowCount), test.rows);
  EXPECT_EQ(verdict.exitStatus, test.status);
  // An exact comparison of the whole set of bits: one doubt too many fails a case just as a
  // missing one does.
  EXPECT_EQ(verdict.doubts, test.doubts);
}

// The case names become parts of test names, so each must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StatusVerdictTest, testing::ValuesIn(kVerdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines as written to a file.
std::string Rendered(const Facts& facts, const Verdict& verdict) {
  test_support::ScratchDirectory scratch;
  runtime::TextFile file{};
  // The result code is shared by the runtime's file operations. It is cleared first so that a code
  // left from earlier work is not taken for a failure of this writing.
  runtime::IoResultCode = 0;
  runtime::Bind(file, scratch.PathOf("status"));
  runtime::OpenForWriting(file);
  WriteStatusLines(file, facts, verdict);
  // Closed before the result code is checked and the text read back, so that both cover the
  // finished file.
  runtime::Close(file);
  EXPECT_EQ(runtime::IoResultCode, 0);
  return scratch.Read("status");
}

// The facts need not fit together as a real look's would; they are chosen so that many rare line
// forms show in one report. The whole text is compared, so order, wording and the absence of other
// lines are checked too.
TEST(StatusLinesTest, WritesTheRarerFactsInTheirForms) {
  Facts facts = NumbersAndLocks(3, 0, false, false);
  facts.limit = {NumberFact::Missing, 0, 2};
  facts.count = {NumberFact::Unreadable, 0, 13};
  // A negative age is a time ahead of the clock. Assigning the whole fact also drops the mark that
  // the lock was held throughout, which is why the report gives "a lock changed" as a reason.
  facts.counterLock = {names::CounterLock, LockFact::Held, -5};
  facts.mainLock = {names::MainLock, LockFact::Unknown, 0, 13};
  // The limit of listed copies is 64, so 67 run. Three are listed below, and the report must say
  // that 67 - 3 = 64 are not.
  facts.copies.count = kMaxListedCopies + 3;
  facts.copies.listed = 3;
  facts.copies.copies[0] = {7, CopyFact::HoldsMainLock};
  // The largest 32-bit pid, which must be written in full.
  facts.copies.copies[1] = {2147483647, CopyFact::WaitsForALock};
  facts.copies.copies[2] = {9, CopyFact::Unwatched, 2};
  facts.copies.unexamined = 12;
  facts.copies.unexaminedOfOthers = 11;
  // Stated to be whole, so the namespace gets its line in the report but no reason under the
  // verdict.
  facts.processNamespace = {ProcessNamespaceFact::Other, true};
  facts.fileSystem = {FileSystemFact::Shared, "FUSE"};
  // cur.mutex is "not stale" in spite of all the doubts: a copy that may hold it outweighs them.
  // The doubts decide only for base.mutex, which could not be examined.
  EXPECT_EQ(Rendered(facts, Judge(facts)),
            "limit: missing (a launch stops with 2)\n"
            "count: cannot be read (a launch stops with 13)\n"
            "cur.mutex: held, its time 5 s in the future\n"
            "base.mutex: cannot be examined (error 13)\n"
            "copies running here: 67\n"
            "copy 7: holds the main lock\n"
            "copy 2147483647: waits for a lock; which one cannot be told\n"
            "copy 9: its read calls cannot be watched (error 2); it may hold a lock\n"
            "copies not listed: 64\n"
            "processes not examined: 12 (of other users: 11)\n"
            "process namespace: not the initial one; no copy runs outside it, as "
            "LAUNCH_LIMITER_STATUS_NAMESPACE=whole states\n"
            "file system: shared (FUSE); copies on other hosts cannot be seen\n"
            "verdict on cur.mutex: not stale: a copy of the program may hold it\n"
            "verdict on base.mutex: cannot tell\n"
            "reason: copies on other hosts cannot be seen\n"
            "reason: not every process could be examined\n"
            "reason: a lock changed while copies were sought\n"
            "reason: a lock file could not be examined\n"
            "reason: more copies run than are watched\n");
}

// What could not be seen is said where it was looked for, and each doubt again as a reason of
// the verdict, one line each.
TEST(StatusLinesTest, GivesEveryReasonOfAVerdictThatCannotTell) {
  Facts facts = NumbersAndLocks(3, 2, false, true);
  // This lock's own verdict cannot tell because it was not seen; base.mutex, which is held, cannot
  // be told because of the other doubts. The reasons are listed once for both.
  facts.counterLock = {names::CounterLock, LockFact::Unknown, 0, 13};
  facts.mainLock.ageKnown = false;
  // Gives the reason that a lock changed; the unknown age set above shows only in the line of the
  // lock itself.
  facts.mainLock.heldThroughout = false;
  facts.copies.unexamined = 4;
  facts.copies.unexaminedOfOthers = 4;
  facts.copies.hidden = true;
  facts.processNamespace.kind = ProcessNamespaceFact::Other;
  facts.fileSystem = {FileSystemFact::Shared, "NFS"};
  // A failed clock gets a line among the facts and a reason of its own.
  facts.clockError = 38;
  EXPECT_EQ(Rendered(facts, Judge(facts)),
            "limit: 3\n"
            "count: 2\n"
            "cur.mutex: cannot be examined (error 13)\n"
            "base.mutex: held, for how long cannot be told\n"
            "copies running here: 0\n"
            "processes not examined: 4 (of other users: 4)\n"
            "processes of other users hidden: /proc is mounted hidepid\n"
            "process namespace: not the initial one; copies outside it cannot be seen\n"
            "file system: shared (NFS); copies on other hosts cannot be seen\n"
            "clock: cannot be read (error 38)\n"
            "verdict on cur.mutex: cannot tell\n"
            "verdict on base.mutex: cannot tell\n"
            "reason: copies on other hosts cannot be seen\n"
            "reason: /proc hides processes of other users\n"
            "reason: not every process could be examined\n"
            "reason: a lock changed while copies were sought\n"
            "reason: the clock could not be read\n"
            "reason: a lock file could not be examined\n"
            "reason: copies outside this process namespace cannot be seen\n");
  // Only the line among the facts changes with this; the reason keeps its wording and its place at
  // the end.
  facts.processNamespace = {ProcessNamespaceFact::Unknown, false, 13};
  EXPECT_TRUE(
      Rendered(facts, Judge(facts)).find("process namespace: cannot be examined (error 13)\n") !=
      std::string::npos);
  EXPECT_TRUE(Rendered(facts, Judge(facts))
                  .ends_with("reason: copies outside this process namespace cannot be seen\n"));
  // The file system is either shared or unknown, never both, so its second reason needs another
  // rendering. The facts changed above stay in force.
  facts.fileSystem = {FileSystemFact::Unknown, nullptr, 38};
  facts.copies.searched = false;
  // Matching one unbroken piece of text proves that these reasons follow the verdict directly and
  // in this order.
  EXPECT_TRUE(Rendered(facts, Judge(facts))
                  .find("verdict on base.mutex: cannot tell\n"
                        "reason: the file system could not be examined\n"
                        "reason: the processes could not be searched\n"
                        "reason: /proc hides") != std::string::npos);
}

// With both locks free there is nothing to prove, so the failed looks are reported as facts but
// bring neither doubts nor reasons.
TEST(StatusLinesTest, SaysWhatCouldNotBeSearched) {
  Facts facts = NumbersAndLocks(1, 1, false, false);
  facts.copies.searched = false;
  facts.copies.error = 2;
  facts.fileSystem = {FileSystemFact::Unknown, nullptr, 38};
  const Verdict verdict = Judge(facts);
  // The initial namespace is the ordinary case and gets no line. An unsearched /proc also leaves
  // out the line on processes not examined.
  EXPECT_EQ(Rendered(facts, verdict),
            "limit: 1\n"
            "count: 1\n"
            "cur.mutex: free\n"
            "base.mutex: free\n"
            "copies running here: cannot be searched (error 2)\n"
            "file system: cannot be examined (error 38)\n"
            "verdict: no lock is held\n");
}

// The stale verdict names its rows.
TEST(StatusLinesTest, NamesTheRowsOfAStaleVerdict) {
  const Facts facts = NumbersAndLocks(1, 1, false, false);
  // Made by hand instead of by Judge, to test the writing alone: the verdict lines follow this
  // object, although the facts say that both locks are free.
  Verdict stale{};
  stale.counterLock.kind = LockVerdict::Stale;
  stale.mainLock.kind = LockVerdict::UntilCounterLockRemoved;
  // The reverse of the order in which Judge names these two rows: they must be written as given,
  // not sorted.
  stale.rows[0] = RecoveryRow::RecordingAfterWrite;
  stale.rows[1] = RecoveryRow::RecordingBeforeWrite;
  // Bounds what is written; entries of the array past it are no part of the verdict.
  stale.rowCount = 2;
  EXPECT_TRUE(
      Rendered(facts, stale)
          .ends_with("\nverdict on cur.mutex: stale: no copy of the program can hold it\n"
                     "verdict on base.mutex: cannot tell until the stale cur.mutex is removed\n"
                     "recovery: RECOVERY, killed while recording, after writing the count\n"
                     "recovery: RECOVERY, killed while recording, before writing the count\n"
                     "then: rm cur.mutex\n"
                     "then: launch-limiter --status again\n"));
  // Once base.mutex is stale in its own right, both removals are given, cur.mutex first, and the
  // advice to look again disappears.
  stale.mainLock.kind = LockVerdict::Stale;
  EXPECT_TRUE(Rendered(facts, stale)
                  .ends_with("then: rm cur.mutex\n"
                             "then: rm base.mutex\n"));
}

// The records of /proc that --status parses, in the forms the kernel writes them. The counts
// outgrow 32 bits on every processor: a holder reads tens of thousands of times a second.
TEST(ProcRecordsTest, ReadsTheNumberOfAField) {
  // Each case is a record, a field name and the number expected. -1 stands alike for a missing
  // field, one without digits and one too large, while the largest 64-bit value is still read.
  const std::tuple<std::string_view, std::string_view, std::int64_t> cases[] = {
      {"rchar: 12\nwchar: 0\nsyscr: 3\nsyscw: 0\n", "syscr:", 3},
      {"rchar: 1\nwchar: 0\nsyscr: 3000000000\nsyscw: 0\n", "syscr:", 3000000000},
      {"syscr: 9223372036854775807\n", "syscr:", INT64_MAX},
      // Past 64 bits: no count, not a wrapped one.
      {"syscr: 18446744073709551615\n", "syscr:", -1},
      {"rchar: 5\nwchar: 0\nsyscw: 0\n", "syscr:", -1},
      {"rchar: 5\nxsyscr: 7\n", "syscr:", -1},  // only at the start of a line
      {"", "syscr:", -1},
      {"syscr: \n", "syscr:", -1},
      {"Name:\tbash\nThreads:\t44\nSigQ:\t0/1\n", "Threads:", 44},
  };
  for (const auto& [record, name, value] : cases) {
    EXPECT_EQ(NumberField(record, name), value) << record;
  }
}

// The state and the kernel-thread flag of real processes: a running one, a zombie, one whose name
// imitates the fields that follow it, and a kernel thread where this namespace shows one.
TEST(ProcRecordsTest, ReadsTheStateAndTheKernelFlagOfAProcess) {
  // The process reads its own record, so it is running at that moment and its state must be R.
  const ProcessRecord self = ReadProcessRecord(getpid());
  ASSERT_EQ(self.kind, ProcessRecord::Read);
  EXPECT_EQ(self.state, 'R');
  EXPECT_FALSE(self.kernelThread);
  EXPECT_FALSE(HoldsNothing(self));

  // The child reports through this pipe once its new name is set; without it the parent could read
  // the record while the child still has the old name.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t named = fork();
  if (named == 0) {
    // A name (15 bytes at most) that reads like a state Z and the fields after it.
    prctl(PR_SET_NAME, "x) Z 1 1 1 1 1");
    // One byte of the empty string is its terminating zero: the value does not matter, only that a
    // byte arrives.
    [[maybe_unused]] auto written = write(ready[1], "", 1);
    pause();
    // Leaves without the exit handlers and stream flushes that the child inherited from the test
    // program.
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  // Polled until the child sleeps in pause(): a look while it runs there sees R.
  ProcessRecord sleeping = ReadProcessRecord(named);
  // Three minutes are only a bound for a loaded machine. The loop ends at the first state other
  // than R, and the checks below then say whether it was the right one.
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
       sleeping.state == 'R' && std::chrono::steady_clock::now() < until;) {
    sleeping = ReadProcessRecord(named);
  }
  EXPECT_EQ(sleeping.kind, ProcessRecord::Read);
  // The kernel writes the name in parentheses before the state. A reader that stopped at the first
  // closing parenthesis would take the Z in the name for the state.
  EXPECT_EQ(sleeping.state, 'S');
  EXPECT_FALSE(sleeping.kernelThread);
  EXPECT_FALSE(HoldsNothing(sleeping));

  kill(named, SIGKILL);
  // Not reaped yet: a zombie, which holds nothing.
  siginfo_t info{};
  // Waits for the child's end but, by WNOWAIT, leaves it unreaped. Without that flag the process
  // would be gone before its zombie state could be read.
  ASSERT_EQ(waitid(P_PID, named, &info, WEXITED | WNOWAIT), 0);
  const ProcessRecord zombie = ReadProcessRecord(named);
  EXPECT_EQ(zombie.state, 'Z');
  EXPECT_TRUE(HoldsNothing(zombie));
  // Now reaped, its pid has no record any more. A process that is gone must count as holding
  // nothing, just like the zombie.
  waitpid(named, nullptr, 0);
  EXPECT_EQ(ReadProcessRecord(named).kind, ProcessRecord::Gone);
  EXPECT_TRUE(HoldsNothing(ReadProcessRecord(named)));
  close(ready[0]);
  close(ready[1]);

  // kthreadd starts every kernel thread; it shows only in the initial process namespace.
  std::string name;
  // Where the file is missing the name stays empty, and the rest is skipped. The checks above have
  // run by then, so skipping loses none of them.
  std::getline(std::ifstream("/proc/2/comm"), name);
  if (name != "kthreadd") GTEST_SKIP() << "no kernel thread shows in this process namespace";
  EXPECT_TRUE(ReadProcessRecord(2).kernelThread);
  // A kernel thread runs no program file, so it can be no copy, whatever its state.
  EXPECT_TRUE(HoldsNothing(ReadProcessRecord(2)));
}

}  // namespace
