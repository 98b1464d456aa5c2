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
};

struct FileSystemFact {
  enum Kind { Local, Shared, Unknown } kind = Unknown;
  const char* name = nullptr;  // Shared: the kind of file system
  int error = 0;               // Unknown: the error number of the look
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
  FileSystemFact fileSystem;
  int clockError = 0;  // the error number of a clock that could not be read, or 0
};

}  // namespace status
