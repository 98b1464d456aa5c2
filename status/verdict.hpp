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

struct Verdict {
  enum Kind {
    NoLockHeld,        // neither lock file exists
    CopiesRunHere,     // a lock is held and copies work here: not stale
    OtherHostsUnseen,  // no copy here, but the file system is shared with other hosts
    CopiesUnseen,      // no copy seen, but processes could not be examined, or /proc not read
    LocksUnseen,       // no lock seen held, but a lock file could not be examined
    FileSystemUnseen,  // no copy here, but the kind of file system could not be found
    LocksChanged,      // no copy seen, but a lock was taken or changed while copies were sought
    Stale,             // a lock is held and no copy of the program runs here
  } kind;
  // Stale: the matching rows; two when the count does not tell them apart.
  RecoveryRow rows[2];
  int rowCount = 0;
  int exitStatus = 0;
};

Verdict Judge(const Facts& facts);

}  // namespace status
