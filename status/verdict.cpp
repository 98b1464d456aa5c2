#include "status/verdict.hpp"

#include <cstdint>

namespace status {
namespace {

// What the watched copies may hold, by their roles.
struct CopiesSeen {
  bool any = false;
  std::int32_t reader = 0;  // a copy that reads on: the holder of the main lock
  bool mayHold = false;     // a copy that may hold either lock
  bool allQueued = true;    // every copy waits for the main lock, so each has recorded
};

CopiesSeen Seen(const CopiesFact& copies) {
  CopiesSeen seen;
  for (int i = 0; i < copies.listed; ++i) {
    const CopyFact& copy = copies.copies[i];
    seen.any = true;
    if (copy.role != CopyFact::Queued) seen.allQueued = false;
    if (copy.role == CopyFact::HoldsMainLock) {
      seen.reader = copy.pid;
    } else if (copy.role != CopyFact::Queued && copy.role != CopyFact::WaitsForALock) {
      seen.mayHold = true;
    }
  }
  return seen;
}

// With the copies seen running, every unit not taken by a killed copy is back: the right count
// is the limit less one for each running copy that has recorded its launch, and a copy killed
// after writing its count left it one lower. Between fewest and most copies that may have
// recorded, the count may fit both, one or neither.
enum class Count { Right, OneTooLow, Unknown };

Count CompareWithLimit(const Facts& facts, int fewest, int most) {
  if (facts.limit.kind != NumberFact::Number || facts.count.kind != NumberFact::Number) {
    return Count::Unknown;
  }
  const std::int64_t out = std::int64_t{facts.limit.value} - facts.count.value;
  const bool right = out >= fewest && out <= most;
  const bool oneTooLow = out - 1 >= fewest && out - 1 <= most;
  if (right == oneTooLow) return Count::Unknown;
  return right ? Count::Right : Count::OneTooLow;
}

void AddRows(Verdict& verdict, Count count, RecoveryRow right, RecoveryRow oneTooLow) {
  if (count != Count::OneTooLow) verdict.rows[verdict.rowCount++] = right;
  if (count != Count::Right) verdict.rows[verdict.rowCount++] = oneTooLow;
}

// The rows that fit the stale locks. Copies still running that spin while cur.mutex is held
// may or may not have recorded, so the count cannot tell those rows apart.
void ChooseRows(const Facts& facts, const CopiesSeen& seen, Verdict& verdict) {
  const LockVerdict::Kind counter = verdict.counterLock.kind;
  const LockVerdict::Kind main = verdict.mainLock.kind;
  // Queued copies have recorded; one that spins on a held cur.mutex may not have yet.
  const int most = facts.copies.count;
  Count count = CompareWithLimit(facts, seen.allQueued ? most : 0, most);
  if (counter == LockVerdict::Stale && main != LockVerdict::Stale) {
    // A copy killed while it recorded may have left the counter missing or just created empty.
    if (facts.count.kind == NumberFact::Missing ||
        (facts.count.kind == NumberFact::Number && facts.count.empty)) {
      count = Count::Right;
    }
    AddRows(verdict, count, RecoveryRow::RecordingBeforeWrite, RecoveryRow::RecordingAfterWrite);
    // A holder killed inside a pass left base.mutex too, which the spinning copies keep in doubt.
    if (main == LockVerdict::UntilCounterLockRemoved) {
      AddRows(verdict, count, RecoveryRow::GivingBackAfterWrite, RecoveryRow::HoldingInsidePass);
    }
  } else if (counter != LockVerdict::Stale && main == LockVerdict::Stale) {
    AddRows(verdict, count, RecoveryRow::AfterLastRelease, RecoveryRow::HoldingOutsidePass);
  } else if (counter == LockVerdict::Stale && main == LockVerdict::Stale) {
    AddRows(verdict, count, RecoveryRow::GivingBackAfterWrite, RecoveryRow::HoldingInsidePass);
  }
}

// Everything that could hide a copy, or a lock's holder, from the look.
unsigned DoubtsOf(const Facts& facts) {
  const auto changed = [](const LockFact& lock) {
    return (lock.kind == LockFact::Held && !lock.heldThroughout) ||
           (lock.kind == LockFact::Free && lock.handle >= 0);
  };
  unsigned found = 0;
  if (facts.fileSystem.kind == FileSystemFact::Shared) found |= kOtherHosts;
  if (facts.fileSystem.kind == FileSystemFact::Unknown) found |= kFileSystemUnseen;
  if (!facts.copies.searched) found |= kProcessesUnsearched;
  if (facts.copies.hidden) found |= kProcessesHidden;
  if (facts.copies.unexamined > facts.copies.ruledOutByOwner) found |= kProcessesUnexamined;
  if (changed(facts.counterLock) || changed(facts.mainLock)) found |= kLocksChanged;
  if (facts.clockError != 0) found |= kClockFailed;
  if (facts.counterLock.kind == LockFact::Unknown || facts.mainLock.kind == LockFact::Unknown) {
    found |= kLocksUnseen;
  }
  const ProcessNamespaceFact& space = facts.processNamespace;
  if (space.kind != ProcessNamespaceFact::Initial && !space.statedWhole) {
    found |= kOutsideNamespace;
  }
  if (facts.copies.count > facts.copies.listed) found |= kCopiesUnlisted;
  if (facts.fileSystem.alsoThrough != nullptr || facts.copies.server != nullptr) {
    found |= kReachedOtherwise;
  }
  return found;
}

// A lock held with no copy that may hold it is stale when nothing could hide its holder.
LockVerdict::Kind Unclaimed(const LockFact& lock, unsigned doubts) {
  return doubts == 0 && lock.heldThroughout ? LockVerdict::Stale : LockVerdict::CannotTell;
}

}  // namespace

Verdict Judge(const Facts& facts) {
  Verdict verdict{};
  const unsigned doubts = DoubtsOf(facts);
  const CopiesSeen seen = Seen(facts.copies);

  // A copy that holds cur.mutex and is given processor time reads or releases it at once: only
  // copies that did not run, or did read, may hold it.
  LockVerdict& counter = verdict.counterLock;
  if (facts.counterLock.kind == LockFact::Unknown) {
    counter.kind = LockVerdict::CannotTell;
  } else if (facts.counterLock.kind == LockFact::Held) {
    counter.kind = seen.reader != 0 || seen.mayHold ? LockVerdict::MayBeHeld
                                                    : Unclaimed(facts.counterLock, doubts);
  }

  // The holder of base.mutex reads on, unless it spins on a cur.mutex that another holds.
  LockVerdict& main = verdict.mainLock;
  if (facts.mainLock.kind == LockFact::Unknown) {
    main.kind = LockVerdict::CannotTell;
  } else if (facts.mainLock.kind == LockFact::Held) {
    if (seen.reader != 0) {
      main.kind = LockVerdict::HeldByCopy;
      main.holder = seen.reader;
    } else if (seen.mayHold) {
      main.kind = LockVerdict::MayBeHeld;
    } else if (seen.any && facts.counterLock.kind != LockFact::Free) {
      main.kind = counter.kind == LockVerdict::Stale ? LockVerdict::UntilCounterLockRemoved
                                                     : LockVerdict::CannotTell;
    } else {
      main.kind = Unclaimed(facts.mainLock, doubts);
    }
  }

  const auto inDoubt = [](const LockVerdict& lock) {
    return lock.kind == LockVerdict::CannotTell ||
           lock.kind == LockVerdict::UntilCounterLockRemoved;
  };
  if (inDoubt(counter) || inDoubt(main)) {
    verdict.doubts = doubts;
    verdict.exitStatus |= kCannotTellStatus;
  }
  if (counter.kind == LockVerdict::Stale || main.kind == LockVerdict::Stale) {
    verdict.exitStatus |= kStaleLockStatus;
    ChooseRows(facts, seen, verdict);
  }
  // A launch would stop on the limit or the counter.
  const bool limitBad = facts.limit.kind != NumberFact::Number;
  const bool countBad =
      facts.count.kind == NumberFact::Unreadable || facts.count.kind == NumberFact::NotANumber;
  if (limitBad || countBad) verdict.exitStatus |= kUnreadableFileStatus;
  return verdict;
}

}  // namespace status
