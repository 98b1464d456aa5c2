/*
 * Turns the gathered facts and the verdict drawn from them into text lines on an open record.
 * WriteStatusLines calls one writer per group of facts, then writes the verdicts, the doubts
 * behind them, the recovery cases and the commands to run. The writers put their text out through
 * a Line, which sends each piece to the file at once and ends the line when it is destroyed.
 * Failed writes are dealt with in IoChecked, so no writer here returns a result. Several texts are
 * picked by enumerator value or bit number, so those tables must keep the order of their
 * enumerations.
 */
#include "status/lines.hpp"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "names/file_names.hpp"
#include "runtime/failure.hpp"
#include "runtime/whole_number_io.hpp"
#include "status/process_namespace.hpp"

namespace status {
namespace {

// One line built from pieces of text and numbers.
class Line {
 public:
  explicit Line(runtime::TextFile& file) : file_(file) {}
  // The line end comes from the destructor, so a writer that returns early still finishes its
  // line, and a temporary Line finishes it at the end of its statement. Two Lines alive on one
  // file would mix their pieces, so one must be gone before the next is built.
  ~Line() { IoChecked(runtime::WriteLineEnd(file_)); }
  // A copy would write a second line end when it is destroyed.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  Line& operator<<(std::string_view text) {
    IoChecked(runtime::WriteText(file_, text, 0));
    return *this;
  }
  // Measured here, not by string_view's constructor: built for size, the library would emit that
  // constructor out of line, a symbol of the C++ library in the program.
  Line& operator<<(const char* text) {
    // The loop runs to the zero byte, so text must not be null; optional names such as alsoThrough
    // and server are tested before they get here.
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    return *this << std::string_view(text, length);
  }
  Line& operator<<(std::int64_t number) {
    // WriteWholeNumber is given 32 bits, so a larger number is held at the nearest limit instead
    // of wrapping: 3000000000 is written as 2147483647.
    const std::int64_t bounded = number > INT32_MAX   ? INT32_MAX
                                 : number < INT32_MIN ? INT32_MIN
                                                      : number;
    IoChecked(runtime::WriteWholeNumber(file_, static_cast<std::int32_t>(bounded), 0));
    return *this;
  }
  // What could not be had, and the error number why: "cannot be read (error 13)".
  Line& Failed(const char* what, std::int64_t error) {
    return *this << what << " (error " << error << ")";
  }

 private:
  runtime::TextFile& file_;
};

void WriteNumber(runtime::TextFile& file, const char* name, const NumberFact& fact) {
  Line line(file);
  line << name << ": ";
  // Two outcomes return from inside the switch because a launch goes on with them: a number, and a
  // missing file with code 0. The others break to the shared ending, so a missing limit with code
  // 7 gives "limit: missing (a launch stops with 7)".
  switch (fact.kind) {
    case NumberFact::Number:
      line << std::int64_t{fact.value};
      if (fact.empty) line << " (empty file)";
      return;
    case NumberFact::Missing:
      if (fact.code == 0) {
        line << "missing, a launch creates it from the limit";
        return;
      }
      line << "missing";
      break;
    case NumberFact::Unreadable:
      line << "cannot be read";
      break;
    case NumberFact::NotANumber:
      line << "not a whole number";
      break;
  }
  line << " (a launch stops with " << std::int64_t{fact.code} << ")";
}

void WriteLock(runtime::TextFile& file, const LockFact& lock) {
  Line line(file);
  line << lock.name << ": ";
  switch (lock.kind) {
    case LockFact::Free:
      line << "free";
      break;
    case LockFact::Held:
      // Tested before heldSeconds, which measures nothing when the clock could not be read.
      if (!lock.ageKnown) {
        line << "held, for how long cannot be told";
      } else if (lock.heldSeconds >= 0) {
        line << "held for " << lock.heldSeconds << " s";
      } else {
        // A lock file dated later than the clock gives a negative age; the sign is turned for the
        // text, so -5 reads "its time 5 s in the future".
        line << "held, its time " << -lock.heldSeconds << " s in the future";
      }
      break;
    case LockFact::Unknown:
      line.Failed("cannot be examined", lock.error);
      break;
  }
}

void WriteCopies(runtime::TextFile& file, const CopiesFact& copies) {
  // After a failed search the counts below would be mere defaults, and a zero would read as a
  // finding, so the error is written alone.
  if (!copies.searched) {
    (Line(file) << "copies running here: ").Failed("cannot be searched", copies.error);
    return;
  }
  Line(file) << "copies running here: " << std::int64_t{copies.count};
  for (int i = 0; i < copies.listed; ++i) {
    const CopyFact& copy = copies.copies[i];
    Line line(file);
    line << "copy " << std::int64_t{copy.pid} << ": ";
    // The roles by CopyFact::Role; from WorksWithCounter on, the copy may hold a lock.
    constexpr const char* kRoles[] = {"holds the main lock",
                                      "queued for the main lock",
                                      "waits for a lock; which one cannot be told",
                                      "works with the counter",
                                      "was given too little processor time to be told",
                                      "is stopped",
                                      "its read calls cannot be watched (error "};
    // The index is the enumerator's value, and nothing checks the table's length: a new role needs
    // its text at the same place. The last text is left open for the error number, which the next
    // line adds with the closing bracket.
    line << kRoles[copy.role];
    if (copy.role == CopyFact::Unwatched) line << std::int64_t{copy.error} << ")";
    // Compares by position in the enumeration, so where a role stands decides whether it gets this
    // ending. An Unwatched copy with error 13 reads "its read calls cannot be watched (error 13);
    // it may hold a lock".
    if (copy.role >= CopyFact::WorksWithCounter) line << "; it may hold a lock";
  }
  // The list has room for kMaxListedCopies while count goes on: with 70 found and 64 listed, this
  // writes 6.
  if (copies.count > copies.listed) {
    Line(file) << "copies not listed: " << std::int64_t{copies.count - copies.listed};
  }
  Line(file) << "processes not examined: " << std::int64_t{copies.unexamined}
             << " (of other users: " << std::int64_t{copies.unexaminedOfOthers} << ")";
  if (copies.hidden) Line(file) << "processes of other users hidden: /proc is mounted hidepid";
}

// Whether the locks' owners rule out the processes of other users that could not be examined.
void WriteOwners(runtime::TextFile& file, const Facts& facts) {
  const OwnersFact& owners = facts.owners;
  // Leaving on NoLockHeld also guards the table lookup below, since that premise stands before
  // NoOwnersStored and would give a negative index.
  if (facts.copies.unexaminedOfOthers == 0 || owners.premise == OwnersFact::NoLockHeld) return;
  // Why the owners prove nothing, by OwnersFact::Premise from NoOwnersStored on.
  constexpr const char* kWhyNot[] = {"the file system keeps no owners", "an idmapped mount",
                                     "a lock's owner was changed",
                                     "the files are reached another way"};
  Line line(file);
  line << "owner of the locks: user " << std::int64_t{owners.owners[0]};
  // Both locks often have one owner, who is then named once.
  if (owners.ownerCount > 1 && owners.owners[1] != owners.owners[0]) {
    line << " and " << std::int64_t{owners.owners[1]};
  }
  if (owners.premise == OwnersFact::Holds) {
    line << "; processes of other users ruled out: " << std::int64_t{facts.copies.ruledOutByOwner};
  } else {
    // Counted from NoOwnersStored: IdmappedMount is one further on, so it takes index 1, "an
    // idmapped mount".
    line << "; proves nothing here: " << kWhyNot[owners.premise - OwnersFact::NoOwnersStored];
  }
}

// Written only outside the initial namespace, where it limits what the look can see.
void WriteProcessNamespace(runtime::TextFile& file, const ProcessNamespaceFact& space) {
  if (space.kind == ProcessNamespaceFact::Initial) return;
  Line line(file);
  line << "process namespace: ";
  if (space.kind == ProcessNamespaceFact::Unknown) {
    line.Failed("cannot be examined", space.error);
  } else if (space.statedWhole) {
    line << "not the initial one; no copy runs outside it, as " << kNamespaceVariable << "="
         << kWholeNamespace << " states";
  } else {
    line << "not the initial one; copies outside it cannot be seen";
  }
}

void WriteFileSystem(runtime::TextFile& file, const FileSystemFact& fileSystem) {
  Line line(file);
  line << "file system: ";
  switch (fileSystem.kind) {
    case FileSystemFact::Local:
      line << "local";
      break;
    case FileSystemFact::Shared:
      line << "shared (" << fileSystem.name << "); copies on other hosts cannot be seen";
      break;
    case FileSystemFact::Unknown:
      line.Failed("cannot be examined", fileSystem.error);
      break;
  }
}

// The cases of the manual page's RECOVERY, by the words after "Killed" that start them there.
const char* RowText(RecoveryRow row) {
  switch (row) {
    case RecoveryRow::RecordingBeforeWrite:
      return "while recording, before writing the count";
    case RecoveryRow::RecordingAfterWrite:
      return "while recording, after writing the count";
    case RecoveryRow::HoldingOutsidePass:
      return "while holding the main lock, outside a pass of its wait";
    case RecoveryRow::AfterLastRelease:
      return "after releasing cur.mutex for the last time";
    case RecoveryRow::HoldingInsidePass:
      return "while holding the main lock, inside a pass or giving back before its write";
    case RecoveryRow::GivingBackAfterWrite:
      return "while giving back, after its write";
  }
  // Reached by a value that has no case above. Without a default, a compiler that warns of
  // unhandled enumerators can point out a new row that lacks its text.
  return "";
}

// The verdicts by LockVerdict::Kind, from Stale on.
constexpr const char* kVerdictTexts[] = {
    "stale: no copy of the program can hold it",
    "not stale: held by copy ",
    "not stale: a copy of the program may hold it",
    "cannot tell until the stale cur.mutex is removed",
    "cannot tell",
};
// Catches a verdict kind added without a text, but not two texts in the wrong order.
static_assert(std::size(kVerdictTexts) == LockVerdict::CannotTell - LockVerdict::Stale + 1);

void WriteVerdict(runtime::TextFile& file, const char* name, const LockVerdict& lock) {
  // Free has no text in the table; a free lock goes unmentioned here, and the caller writes one
  // line when both are free.
  if (lock.kind == LockVerdict::Free) return;
  Line line(file);
  line << "verdict on " << name << ": " << kVerdictTexts[lock.kind - LockVerdict::Stale];
  if (lock.kind == LockVerdict::HeldByCopy) line << std::int64_t{lock.holder};
}

// The reasons for a verdict that cannot tell, by the bits of Doubt in their order.
constexpr const char* kDoubtTexts[kDoubtCount] = {
    "copies on other hosts cannot be seen",
    "the file system could not be examined",
    "the processes could not be searched",
    "/proc hides processes of other users",
    "not every process could be examined",
    "a lock changed while copies were sought",
    "the clock could not be read",
    "a lock file could not be examined",
    "copies outside this process namespace cannot be seen",
    "more copies run than are watched",
    "the files are reached another way too, where copies cannot be told",
};

}  // namespace

void WriteStatusLines(runtime::TextFile& file, const Facts& facts, const Verdict& verdict) {
  WriteNumber(file, "limit", facts.limit);
  WriteNumber(file, "count", facts.count);
  WriteLock(file, facts.counterLock);
  WriteLock(file, facts.mainLock);
  WriteCopies(file, facts.copies);
  WriteOwners(file, facts);
  WriteProcessNamespace(file, facts.processNamespace);
  WriteFileSystem(file, facts.fileSystem);
  // Lines like this one appear only when there is something to tell, so a reader of the output
  // should go by the names and not by line numbers.
  if (facts.fileSystem.alsoThrough != nullptr) {
    Line(file) << "also reached through: " << facts.fileSystem.alsoThrough;
  }
  if (facts.copies.server != nullptr) {
    Line(file) << "may be served to other hosts by: " << facts.copies.server << " (process "
               << std::int64_t{facts.copies.serverPid} << ")";
  }
  if (facts.clockError != 0) {
    (Line(file) << "clock: ").Failed("cannot be read", facts.clockError);
  }
  if (verdict.counterLock.kind == LockVerdict::Free && verdict.mainLock.kind == LockVerdict::Free) {
    Line(file) << "verdict: no lock is held";
  }
  WriteVerdict(file, names::CounterLock, verdict.counterLock);
  WriteVerdict(file, names::MainLock, verdict.mainLock);
  for (int i = 0; i < kDoubtCount; ++i) {
    // Bit i selects text i: doubts of 5 has bits 0 and 2 set and gives two reasons, the other
    // hosts and the processes that could not be searched.
    if ((verdict.doubts & (1u << i)) != 0) Line(file) << "reason: " << kDoubtTexts[i];
  }
  for (int i = 0; i < verdict.rowCount; ++i) {
    Line(file) << "recovery: RECOVERY, killed " << RowText(verdict.rows[i]);
  }
  // What to run once the count is put right as the case says; with base.mutex in doubt, the
  // look is to be made again then.
  if (verdict.counterLock.kind == LockVerdict::Stale) Line(file) << "then: rm cur.mutex";
  // A removal is written for a Stale lock alone; a lock that is held or cannot be told gets no
  // command.
  if (verdict.mainLock.kind == LockVerdict::Stale) Line(file) << "then: rm base.mutex";
  if (verdict.mainLock.kind == LockVerdict::UntilCounterLockRemoved) {
    Line(file) << "then: launch-limiter --status again";
  }
}

}  // namespace status
