#pragma once

// What /proc tells of any process, also of one whose directory, program and command line it
// refuses: its state and kernel flags (/proc/PID/stat), its threads and owner
// (/proc/PID/status). Every user may read these records of every process.

#include <cstdint>

namespace status {

struct ProcessRecord {
  enum Kind { Read, Gone, Unreadable } kind = Unreadable;
  char state = 0;             // Read: R, S, D, T, t, Z, X, I ...
  bool kernelThread = false;  // Read: the kernel's own, which runs no program file
};

ProcessRecord ReadProcessRecord(std::int32_t pid);

// Ended, or ending: a zombie or a dead process has dropped its directory and files, and a
// kernel thread runs no program at all. Neither can be a copy that holds a lock.
inline bool HoldsNothing(const ProcessRecord& record) {
  return record.kind == ProcessRecord::Gone ||
         (record.kind == ProcessRecord::Read &&
          (record.kernelThread || record.state == 'Z' || record.state == 'X'));
}

// The owner and the number of threads of a process, from /proc/PID/status; -1 for a field that
// cannot be read. The user is the real user id.
struct ProcessOwner {
  std::int64_t user = -1;
  std::int64_t threads = -1;
};

ProcessOwner ReadProcessOwner(std::int32_t pid);

}  // namespace status
