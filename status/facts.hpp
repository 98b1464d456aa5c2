#pragma once

// What --status finds in the working directory, gathered once and then judged and written out.

#include <cstdint>

#include "names/file_names.hpp"

namespace status {

// The limit file or the counter file, read by the rules a launch reads it by.
struct NumberFact {
  enum Kind { Number, Missing, Unreadable, NotANumber } kind = Missing;
  std::int32_t value = 0;
  std::uint16_t code = 0;  // the code a launch stops with, when it does
  bool empty = false;      // a Number read from a file of no bytes at all
};

struct LockFact {
  const char* name;
  enum Kind { Free, Held, Unknown } kind = Free;
  std::int64_t heldSeconds = 0;  // Held: now less the file's modification time
  int error = 0;                 // Unknown: the error number of the look
  bool ageKnown = true;          // Held: false when the clock could not be read
  // Held: which file it is (device and inode), to tell whether the lock changed hands between
  // two looks.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  // Held at the first look: that file, kept open until the last look, so that its inode cannot
  // pass to a new lock file meanwhile; -1 otherwise.
  int handle = -1;
  // Held, and held by the same file at the look before the copies were searched.
  bool heldThroughout = false;
  // Held: the file's owner, and whether it is still the one that created it: a change of owner
  // changes the inode's time, and a lock file is never written, so its two times are those of
  // its creation.
  std::uint32_t owner = 0;
  bool ownerAsCreated = false;
};

// A copy of the program working in this directory on this host, and what it did while it was
// watched: its read calls and the processor time it was given.
struct CopyFact {
  std::int32_t pid;
  enum Role {
    HoldsMainLock,     // read on: only the holder of the main lock reads the counter over and over
    Queued,            // ran without a read while cur.mutex was free: waits for the main lock
    WaitsForALock,     // ran without a read while cur.mutex was held: waits for one of the two
    WorksWithCounter,  // ran and read a little: recording or giving back; may hold either lock
    NotRun,            // was given too little processor time to tell; may hold either lock
    Stopped,           // stopped or traced; may hold either lock
    Unwatched,         // its read calls or processor time could not be read (error), or the clock
                       // failed; may hold either lock
  } role;
  int error = 0;
};

inline constexpr int kMaxListedCopies = 64;

struct CopiesFact {
  bool searched = false;  // false: /proc could not be read
  int error = 0;          // when not searched
  int count = 0;          // copies found, listed or not
  int listed = 0;         // the first ones, in `copies`
  CopyFact copies[kMaxListedCopies] = {};
  // Processes whose working directory, program or command line /proc refused to show: any of
  // them may be a copy. Those of other users among them are counted again.
  int unexamined = 0;
  int unexaminedOfOthers = 0;
  // /proc is mounted to hide other users' processes (hidepid).
  bool hidden = false;
  // Of those of other users, the ones the locks' owner rules out (see OwnersFact).
  int ruledOutByOwner = 0;
  // A file server that may serve this directory to other hosts: its name, and its pid.
  const char* server = nullptr;
  std::int32_t serverPid = 0;
};

// Who can have created the lock files. A lock file is owned by the file-system user of the process
// that created it (its real user, or the owner of a set-user-id program), and a copy never changes
// its credentials, so a copy of another file-system user did not create it. That holds where the
// file system stores its creator's user, no mount maps users (an idmapped mount), and the lock's
// owner has not been changed since.
struct OwnersFact {
  enum Premise {
    Holds,
    NoLockHeld,        // nothing to rule out for
    NoOwnersStored,    // a file system that stores no owner of its own (FAT, FUSE, NFS, ...)
    IdmappedMount,     // this directory's file system is mounted with users mapped
    OwnerChanged,      // a lock's owner is not the one that created it
    ThroughOtherPath,  // other ways to the files (their owners may map otherwise)
  } premise = NoLockHeld;
  std::uint32_t owners[2] = {};  // of the held locks
  int ownerCount = 0;
};

struct FileSystemFact {
  enum Kind { Local, Shared, Unknown } kind = Unknown;
  const char* name = nullptr;  // Shared: the kind of file system
  int error = 0;               // Unknown: the error number of the look
  std::uint32_t type = 0;      // the type number statfs gives, when looked at
  // Another way to the directory's files than its own path, when one is found: an overlay.
  const char* alsoThrough = nullptr;
  bool idmapped = false;  // its mount maps users (an idmapped mount)
};

// The process namespace the look runs in: /proc shows no process outside it.
struct ProcessNamespaceFact {
  enum Kind { Initial, Other, Unknown } kind = Unknown;
  bool statedWhole = false;  // Other: whoever ran the look states that no copy runs outside it
  int error = 0;             // Unknown: the error number of the look
};

struct Facts {
  NumberFact limit;
  NumberFact count;
  LockFact counterLock{names::CounterLock};
  LockFact mainLock{names::MainLock};
  CopiesFact copies;
  ProcessNamespaceFact processNamespace;
  OwnersFact owners;
  FileSystemFact fileSystem;
  int clockError = 0;  // the error number of a clock that could not be read, or 0
};

}  // namespace status
