#pragma once

// The verdict of --status on the facts it gathered: for each lock, whether it is stale, held by a
// copy or in doubt; which cases of the manual page's RECOVERY fit a stale one; the exit status.

#include "status/facts.hpp"

namespace status {

// The rows of the recovery table that a stale lock can match.
enum class RecoveryRow {
  RecordingBeforeWrite,  // cur.mutex; cur.dat right, missing or empty
  RecordingAfterWrite,   // cur.mutex; cur.dat one too low
  HoldingOutsidePass,    // base.mutex; cur.dat one too low
  AfterLastRelease,      // base.mutex; cur.dat right
  HoldingInsidePass,     // both; cur.dat one too low
  GivingBackAfterWrite,  // both; cur.dat right
};

// Exit status bits: 0 when no lock is stale or in doubt and both number files read as a launch
// needs.
inline constexpr int kStaleLockStatus = 1;
inline constexpr int kUnreadableFileStatus = 2;
inline constexpr int kCannotTellStatus = 4;

// Why a held lock that no copy was seen holding cannot be called stale: what could not be seen
// or identified. Bits of Verdict::doubts, written in this order.
enum Doubt : unsigned {
  kOtherHosts = 1u << 0,           // the file system is shared with other hosts
  kFileSystemUnseen = 1u << 1,     // the kind of file system could not be found
  kProcessesUnsearched = 1u << 2,  // /proc (or this process's own entry) could not be read
  kProcessesHidden = 1u << 3,      // /proc is mounted to hide other users' processes
  kProcessesUnexamined = 1u << 4,  // some process's directory or program could not be looked at
  kLocksChanged = 1u << 5,         // a lock was taken or changed while copies were sought
  kClockFailed = 1u << 6,          // the clock could not be read
  kLocksUnseen = 1u << 7,          // a lock file could not be examined
  kOutsideNamespace = 1u << 8,     // copies outside this process namespace cannot be seen
  kCopiesUnlisted = 1u << 9,       // more copies than are listed and watched
};
inline constexpr int kDoubtCount = 10;

// What is known of one lock.
struct LockVerdict {
  enum Kind {
    Free,                     // no lock file
    Stale,                    // no copy of the program can hold it
    HeldByCopy,               // the copy holder reads the counter on: it holds the main lock
    MayBeHeld,                // a copy was seen that may hold it
    UntilCounterLockRemoved,  // base.mutex, while a stale cur.mutex keeps the copies spinning
    CannotTell,               // no copy was seen holding it, but one might run unseen
  } kind = Free;
  std::int32_t holder = 0;  // HeldByCopy
};

struct Verdict {
  LockVerdict counterLock;
  LockVerdict mainLock;
  unsigned doubts = 0;  // the Doubt bits, when a lock cannot be told
  // When every held lock is stale: the matching rows, up to four when the count does not tell
  // them apart.
  RecoveryRow rows[4];
  int rowCount = 0;
  int exitStatus = 0;
};

Verdict Judge(const Facts& facts);

}  // namespace status
