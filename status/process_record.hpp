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
  // Read: the processor time it has been given, user and system, in clock ticks.
  std::int64_t processorTicks = 0;
  // Read: its command name as the kernel keeps it (15 bytes at most), zero-terminated.
  char name[16] = {};
};

ProcessRecord ReadProcessRecord(std::int32_t pid);

// Ended, or ending: a zombie or a dead process has dropped its directory and files, and a
// kernel thread runs no program at all. Neither can be a copy that holds a lock.
inline bool HoldsNothing(const ProcessRecord& record) {
  return record.kind == ProcessRecord::Gone ||
         (record.kind == ProcessRecord::Read &&
          (record.kernelThread || record.state == 'Z' || record.state == 'X'));
}

// The owner of a process, from /proc/PID/status: the user whose files it makes (its file-system
// user id, the real one unless a set-user-id program or a call changed it), or -1 when it cannot
// be read.
struct ProcessOwner {
  std::int64_t user = -1;
};

ProcessOwner ReadProcessOwner(std::int32_t pid);

}  // namespace status
