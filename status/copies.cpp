#include "status/copies.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "names/option_names.hpp"
#include "names/program_mark.hpp"
#include "runtime/system_calls.hpp"
#include "status/mapped_files.hpp"
#include "status/other_paths.hpp"
#include "status/proc_files.hpp"
#include "status/process_record.hpp"
#include "status/text_search.hpp"

namespace status {

using namespace std::string_view_literals;
namespace {

// What this process is: its pid, its program file and its working directory, by identity.
struct Self {
  const OwnersFact* owners;
  std::int32_t pid;
  std::int64_t user;  // the file-system user id, or -1 when it cannot be read
  FileIdentity program;
  FileIdentity directory;
};

long LookAtSelf(Self& own) {
  char pid[32];
  const long length = ReadLink("/proc/self", pid, sizeof pid - 1);
  if (length < 0) return length;
  own.pid = static_cast<std::int32_t>(NumberAt(std::string_view(pid, length)));
  own.user = ReadProcessOwner(own.pid).user;
  const long program = IdentityOf("/proc/self/exe", own.program);
  if (program < 0) return program;
  return IdentityOf(".", own.directory);
}

// A look at a process that found it gone: it has ended, or is ending (no working directory or
// program left), and can hold nothing any more.
bool Gone(long result) {
  return result == runtime::os::ErrorResult(ENOENT) || result == runtime::os::ErrorResult(ESRCH);
}

// Whether the command line is a copy answering one of the options (--status like this one):
// exactly two arguments, the program name and the option, each ending in a zero byte.
bool AnswersAnOption(std::string_view commandLine) {
  const std::string_view nul("\0", 1);
  const auto first = Find(commandLine, nul);
  if (first == std::string_view::npos || commandLine.back() != 0) return false;
  const auto second = Find(commandLine, nul, first + 1);
  if (second != commandLine.size() - 1) return false;
  return names::IsOption(commandLine.data() + first + 1);
}

enum class Match { No, Copy, Refused, RefusedOfOtherUser, RuledOutByOwner };

// After a look that failed: a process gone is no copy; any other may be one, unseen, of this user
// or another. (Its number of threads proves nothing: an emulator runs a copy in a process of
// several.) Another user's process may be ruled out by the locks' owners, but not one whose own
// mount table (which anyone may read) holds an idmapped mount, or cannot be read: working in its
// mount namespace through such a mount, it makes files under the mapping's owners.
Match Judged(const Self& own, long result, std::int32_t pid) {
  if (Gone(result)) return Match::No;
  const ProcessOwner owner = ReadProcessOwner(pid);
  if (owner.user >= 0 && owner.user == own.user) return Match::Refused;
  // Another user's: ruled out where the locks' owners prove that, were it a copy, it created
  // none of them (a copy never changes its credentials: it makes files as its file-system user).
  if (own.owners->premise == OwnersFact::Holds && owner.user >= 0) {
    bool mayOwn = false;
    for (int i = 0; i < own.owners->ownerCount; ++i) {
      mayOwn = mayOwn || owner.user == own.owners->owners[i];
    }
    if (!mayOwn && FileContains(ProcessFile(pid, "mountinfo"sv).c_str(), kIdmapped) == 0) {
      return Match::RuledOutByOwner;
    }
  }
  return Match::RefusedOfOtherUser;
}

// A copy is a process that works in this directory (the same directory by identity, whatever
// path or mount reaches it) and runs a build of this program: this program's file, or a file
// carrying its mark (replaced, deleted, another build or version), under whatever name.
Match LookAtProcess(const Self& own, std::int32_t pid, const ProcessRecord& record) {
  if (HoldsNothing(record)) return Match::No;
  FileIdentity identity;
  long result = IdentityOf(ProcessFile(pid, "cwd"sv).c_str(), identity);
  if (result < 0) return Judged(own, result, pid);
  if (identity != own.directory) return Match::No;

  const ProcPath program = ProcessFile(pid, "exe"sv);
  result = IdentityOf(program.c_str(), identity);
  if (result < 0) return Judged(own, result, pid);
  if (identity != own.program) {
    // /proc/PID/exe opens the file the process runs, also when it has been deleted or another
    // file renamed over its name; not on a mount that may not answer.
    result = runtime::os::ErrorResult(ESTALE);
    if (AnswersWithoutWait(identity.device, own.program, own.directory)) {
      result = FileContains(program.c_str(), names::kHoldingMainLockLine);
    }
    // An emulator (qemu-user) or a loader runs the program from a file it maps.
    if (result == 0) result = MapsTheProgram(own.program, own.directory, pid, identity);
    if (result < 0) return Judged(own, result, pid);
    if (result == 0) return Match::No;
  }

  char commandLine[kPathSize];
  const long length =
      ReadSmallFile(ProcessFile(pid, "cmdline"sv).c_str(), commandLine, sizeof commandLine);
  if (length > 0 && AnswersAnOption(std::string_view(commandLine, length))) return Match::No;
  return Match::Copy;
}

// One look at a copy's read calls.
struct ReadCallsLook {
  enum Kind { Counted, Gone, Failed } kind;
  std::int64_t calls = 0;  // Counted
  int error = 0;           // Failed
};

ReadCallsLook ReadCalls(std::int32_t pid) {
  char record[512];
  const long length = ReadSmallFile(ProcessFile(pid, "io"sv).c_str(), record, sizeof record);
  if (length >= 0) {
    constexpr std::string_view kReadCalls = "syscr:";
    const std::int64_t calls = NumberField(std::string_view(record, length), kReadCalls);
    if (calls >= 0) return {ReadCallsLook::Counted, calls};
    return {ReadCallsLook::Failed, 0, static_cast<int>(-runtime::os::ErrorResult(EINVAL))};
  }
  // A missing record (a kernel without I/O accounting) is no sign that the process has ended:
  // only an entry every process has tells.
  FileIdentity entry;
  const long found = IdentityOf(ProcessFile(pid, "stat"sv).c_str(), entry);
  if (Gone(found)) return {ReadCallsLook::Gone};
  return {ReadCallsLook::Failed, 0, static_cast<int>(-length)};
}

// The monotonic clock in milliseconds, in 64 bits on every processor; false when it fails.
bool Milliseconds(std::int64_t& milliseconds, int& error) {
  runtime::os::TimeValue now{};
  const long result = runtime::os::ClockGettime(CLOCK_MONOTONIC, now);
  if (result < 0) {
    error = static_cast<int>(-result);
    return false;
  }
  milliseconds = now.seconds * 1000 + now.nanoseconds / 1000000;
  return true;
}

// Watches the listed copies' read calls and processor time until each is told or the watch
// ends; copies that end meanwhile are dropped. A copy that holds a lock and is given processor
// time reads the counter or releases the lock within moments, so one that runs on without a read
// holds no cur.mutex, and no base.mutex either unless it spins on a held cur.mutex. Whatever the
// watch cannot tell stays in doubt: a copy that got too little processor time, a stopped or
// traced one, one whose records cannot be read, and all of them when the clock fails.
void WatchCopies(CopiesFact& copies, int& clockError) {
  std::int64_t firstReads[kMaxListedCopies];
  std::int64_t firstTicks[kMaxListedCopies];
  bool told[kMaxListedCopies] = {};
  std::int64_t now = 0;
  bool clockRead = Milliseconds(now, clockError);
  const std::int64_t until = now + kWatchMilliseconds;
  for (bool first = true;; first = false) {
    bool allTold = true;
    for (int i = 0; i < copies.listed; ++i) {
      CopyFact& copy = copies.copies[i];
      if (told[i]) continue;
      const ReadCallsLook look = ReadCalls(copy.pid);
      const ProcessRecord record = ReadProcessRecord(copy.pid);
      told[i] = true;
      if (look.kind == ReadCallsLook::Gone || HoldsNothing(record)) {
        copy.pid = -1;
      } else if (look.kind == ReadCallsLook::Failed || record.kind != ProcessRecord::Read ||
                 !clockRead) {
        copy.role = CopyFact::Unwatched;
        copy.error = look.kind == ReadCallsLook::Failed ? look.error
                     : !clockRead                       ? clockError
                                  : static_cast<int>(-runtime::os::ErrorResult(EINVAL));
      } else if (first) {
        firstReads[i] = look.calls;
        firstTicks[i] = record.processorTicks;
        told[i] = false;
      } else if (look.calls - firstReads[i] > kHolderReads) {
        copy.role = CopyFact::HoldsMainLock;
      } else if (look.calls != firstReads[i]) {
        // Reading, not yet as the holder reads: recording or giving back, or a holder given
        // little processor time. Watched on to the end.
        told[i] = false;
        copy.role = CopyFact::WorksWithCounter;
      } else if (record.processorTicks - firstTicks[i] >= kTicksToTell) {
        copy.role = CopyFact::WaitsForALock;
      } else {
        told[i] = false;
        copy.role =
            record.state == 'T' || record.state == 't' ? CopyFact::Stopped : CopyFact::NotRun;
      }
      allTold = allTold && told[i];
    }
    // The loop polls without pause, like every wait of this program; it ends within the moment.
    if (allTold || !clockRead) break;
    clockRead = Milliseconds(now, clockError);
    if (now > until) break;
  }
  int kept = 0;
  for (int i = 0; i < copies.listed; ++i) {
    if (copies.copies[i].pid >= 0) copies.copies[kept++] = copies.copies[i];
  }
  copies.count -= copies.listed - kept;
  copies.listed = kept;
}

// The kernel's 64-bit directory record, as getdents64 returns it.
struct DirectoryRecord {
  std::uint64_t inode;
  std::int64_t offset;
  std::uint16_t length;
  std::uint8_t type;
  char name[1];
};

// Looks at every process /proc lists; false with the error when /proc cannot be read through.
bool SearchProcesses(const Self& own, CopiesFact& copies) {
  const long processes = runtime::os::Open("/proc", O_RDONLY | O_DIRECTORY, 0);
  if (processes < 0) {
    copies.error = static_cast<int>(-processes);
    return false;
  }
  alignas(8) char records[8192];
  long length;
  while ((length = runtime::os::Getdents64(static_cast<int>(processes), records, sizeof records)) >
         0) {
    for (long at = 0; at < length;) {
      const auto* record = reinterpret_cast<const DirectoryRecord*>(records + at);
      at += record->length;
      const std::int64_t pid = NumberAt(std::string_view(
          record->name, record->length - (record->name - reinterpret_cast<const char*>(record))));
      if (pid <= 0 || pid == own.pid || pid > INT32_MAX) continue;
      const ProcessRecord process = ReadProcessRecord(static_cast<std::int32_t>(pid));
      if (process.kind == ProcessRecord::Read && copies.server == nullptr) {
        copies.server = ServerOfHere(static_cast<std::int32_t>(pid), process.name);
        copies.serverPid = static_cast<std::int32_t>(pid);
      }
      switch (LookAtProcess(own, static_cast<std::int32_t>(pid), process)) {
        case Match::RuledOutByOwner:
          ++copies.ruledOutByOwner;
          [[fallthrough]];
        case Match::RefusedOfOtherUser:
          ++copies.unexaminedOfOthers;
          [[fallthrough]];
        case Match::Refused:
          ++copies.unexamined;
          break;
        case Match::Copy:
          if (copies.listed < kMaxListedCopies) {
            copies.copies[copies.listed++] = {static_cast<std::int32_t>(pid), CopyFact::NotRun};
          }
          ++copies.count;
          break;
        case Match::No:
          break;
      }
    }
  }
  runtime::os::Close(static_cast<int>(processes));
  if (length < 0) copies.error = static_cast<int>(-length);
  return length == 0;
}

}  // namespace

void FindCopies(Facts& facts) {
  CopiesFact& copies = facts.copies;
  // On the stack, like every record of --status: a launch never touches them.
  Self own;
  own.owners = &facts.owners;
  long result = LookAtSelf(own);
  // The kernel names the option in the mount table only where it hides something.
  constexpr std::string_view kHiding = "hidepid=";
  if (result >= 0) result = FileContains("/proc/self/mountinfo", kHiding);
  copies.hidden = result == 1;
  if (result < 0) {
    copies.error = static_cast<int>(-result);
    return;
  }
  if (!SearchProcesses(own, copies)) return;
  copies.searched = true;
  WatchCopies(copies, facts.clockError);
}

void NameTheWaits(Facts& facts) {
  const LockFact& counterLock = facts.counterLock;
  if (counterLock.kind != LockFact::Free || counterLock.handle >= 0) return;
  for (int i = 0; i < facts.copies.listed; ++i) {
    CopyFact& copy = facts.copies.copies[i];
    if (copy.role == CopyFact::WaitsForALock) copy.role = CopyFact::Queued;
  }
}

}  // namespace status
