#include "status/verdict.hpp"

#include <cstdint>

namespace status {
namespace {

// With no copy running, every unit not taken by a killed copy is back: the right count is the
// limit, and a copy killed after writing its count left it one lower.
enum class Count { Right, OneTooLow, Unknown };

Count CompareWithLimit(const Facts& facts) {
  if (facts.limit.kind != NumberFact::Number || facts.count.kind != NumberFact::Number) {
    return Count::Unknown;
  }
  const std::int64_t difference = std::int64_t{facts.limit.value} - facts.count.value;
  if (difference == 0) return Count::Right;
  if (difference == 1) return Count::OneTooLow;
  return Count::Unknown;
}

void AddRows(Verdict& verdict, Count count, RecoveryRow right, RecoveryRow oneTooLow) {
  if (count != Count::OneTooLow) verdict.rows[verdict.rowCount++] = right;
  if (count != Count::Right) verdict.rows[verdict.rowCount++] = oneTooLow;
}

void ChooseRows(const Facts& facts, Verdict& verdict) {
  const bool counterLock = facts.counterLock.kind == LockFact::Held;
  const bool mainLock = facts.mainLock.kind == LockFact::Held;
  Count count = CompareWithLimit(facts);
  if (counterLock && !mainLock) {
    // A copy killed while it recorded may have left the counter missing or just created empty.
    if (facts.count.kind == NumberFact::Missing ||
        (facts.count.kind == NumberFact::Number && facts.count.empty)) {
      count = Count::Right;
    }
    AddRows(verdict, count, RecoveryRow::RecordingBeforeWrite, RecoveryRow::RecordingAfterWrite);
  } else if (mainLock && !counterLock) {
    AddRows(verdict, count, RecoveryRow::AfterLastRelease, RecoveryRow::HoldingOutsidePass);
  } else {
    AddRows(verdict, count, RecoveryRow::GivingBackAfterWrite, RecoveryRow::HoldingInsidePass);
  }
}

// Everything that could hide a copy from the search.
unsigned DoubtsOf(const Facts& facts) {
  const auto changed = [](const LockFact& lock) {
    return lock.kind == LockFact::Held && !lock.heldThroughout;
  };
  unsigned found = 0;
  if (facts.fileSystem.kind == FileSystemFact::Shared) found |= kOtherHosts;
  if (facts.fileSystem.kind == FileSystemFact::Unknown) found |= kFileSystemUnseen;
  if (!facts.copies.searched) found |= kProcessesUnsearched;
  if (facts.copies.hidden) found |= kProcessesHidden;
  if (facts.copies.unexamined > 0) found |= kProcessesUnexamined;
  if (changed(facts.counterLock) || changed(facts.mainLock)) found |= kLocksChanged;
  if (facts.clockError != 0) found |= kClockFailed;
  if (facts.counterLock.kind == LockFact::Unknown || facts.mainLock.kind == LockFact::Unknown) {
    found |= kLocksUnseen;
  }
  const ProcessNamespaceFact& space = facts.processNamespace;
  if (space.kind != ProcessNamespaceFact::Initial && !space.statedWhole) {
    found |= kOutsideNamespace;
  }
  return found;
}

}  // namespace

Verdict Judge(const Facts& facts) {
  Verdict verdict{};
  const bool anyHeld =
      facts.counterLock.kind == LockFact::Held || facts.mainLock.kind == LockFact::Held;
  const bool anyUnknown =
      facts.counterLock.kind == LockFact::Unknown || facts.mainLock.kind == LockFact::Unknown;
  verdict.doubts = DoubtsOf(facts);
  if (!anyHeld && !anyUnknown) {
    verdict.kind = Verdict::NoLockHeld;
  } else if (facts.copies.count > 0) {
    verdict.kind = Verdict::CopiesRunHere;
  } else if (verdict.doubts != 0) {
    verdict.kind = Verdict::CannotTell;
  } else {
    verdict.kind = Verdict::Stale;
    verdict.exitStatus |= kStaleLockStatus;
    ChooseRows(facts, verdict);
  }
  if (verdict.kind != Verdict::CannotTell) verdict.doubts = 0;
  // A launch would stop on the limit or the counter, or a lock file could not be looked at.
  const bool limitBad = facts.limit.kind != NumberFact::Number;
  const bool countBad =
      facts.count.kind == NumberFact::Unreadable || facts.count.kind == NumberFact::NotANumber;
  if (limitBad || countBad || anyUnknown) {
    verdict.exitStatus |= kUnreadableFileStatus;
  }
  return verdict;
}

}  // namespace status
