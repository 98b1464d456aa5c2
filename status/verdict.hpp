#pragma once

// The verdict of --status on the facts it gathered: whether a lock looks stale, which
// cases of the manual page's RECOVERY fit, and the exit status.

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

// Exit status bits: 0 when nothing looks stale and both number files read as a launch needs.
inline constexpr int kStaleLockStatus = 1;
inline constexpr int kUnreadableFileStatus = 2;

// Why a held lock cannot be called stale although no copy was seen: what could not be seen or
// identified. Bits of Verdict::doubts, written in this order.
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
};
inline constexpr int kDoubtCount = 9;

struct Verdict {
  enum Kind {
    NoLockHeld,     // neither lock file exists
    CopiesRunHere,  // a lock is held and copies work here: not stale
    // a lock is or may be held and no copy was seen, but one might run unseen: the doubts
    CannotTell,
    Stale,  // a lock is held and no copy of the program can be running here
  } kind;
  unsigned doubts = 0;  // CannotTell: the Doubt bits
  // Stale: the matching rows; two when the count does not tell them apart.
  RecoveryRow rows[2];
  int rowCount = 0;
  int exitStatus = 0;
};

Verdict Judge(const Facts& facts);

}  // namespace status
