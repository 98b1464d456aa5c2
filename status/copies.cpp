#include "status/copies.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "names/option_names.hpp"
#include "runtime/system_calls.hpp"
#include "status/proc_files.hpp"
#include "status/text_search.hpp"

namespace status {
namespace {

// What this process is: its pid, the name of its program file, its working directory and its
// command name (the short name the kernel keeps for every process, readable for all). The
// buffers hold only what LookAtSelf reads into them, through the views.
struct Self {
  std::int32_t pid;
  char program[kPathSize];
  std::string_view programName;
  char directory[kPathSize];
  std::string_view directoryPath;
  char command[64];
  std::string_view commandName;
};

bool LookAtSelf(Self& own, int& error) {
  char pid[32];
  const long lengths[] = {
      ReadLink("/proc/self", pid, sizeof pid - 1),
      ReadLink("/proc/self/exe", own.program, sizeof own.program),
      ReadLink("/proc/self/cwd", own.directory, sizeof own.directory),
      ReadSmallFile("/proc/self/comm", own.command, sizeof own.command),
  };
  for (long length : lengths) {
    if (length < 0) {
      error = static_cast<int>(-length);
      return false;
    }
  }
  pid[lengths[0]] = 0;
  own.pid = static_cast<std::int32_t>(LeadingNumber(pid));
  own.programName = LastComponent(std::string_view(own.program, lengths[1]));
  own.directoryPath = std::string_view(own.directory, lengths[2]);
  own.commandName = std::string_view(own.command, lengths[3]);
  return true;
}

bool Refused(long result) {
  return result == -EACCES || result == -EPERM;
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

enum class Match { No, Copy, Refused };

Match LookAtProcess(const Self& own, std::int32_t pid) {
  // The command name first: it is readable for every process and rules out nearly all.
  char buffer[kPathSize];
  long length = ReadSmallFile(ProcessFile(pid, "comm").c_str(), buffer, sizeof buffer);
  if (length < 0 || !SameText(std::string_view(buffer, length), own.commandName)) return Match::No;

  length = ReadLink(ProcessFile(pid, "exe").c_str(), buffer, sizeof buffer);
  if (Refused(length)) return Match::Refused;
  if (length < 0 || !SameText(LastComponent(std::string_view(buffer, length)), own.programName)) {
    return Match::No;
  }
  length = ReadLink(ProcessFile(pid, "cwd").c_str(), buffer, sizeof buffer);
  if (Refused(length)) return Match::Refused;
  if (length < 0 || !SameText(std::string_view(buffer, length), own.directoryPath)) {
    return Match::No;
  }

  length = ReadSmallFile(ProcessFile(pid, "cmdline").c_str(), buffer, sizeof buffer);
  if (length > 0 && AnswersAnOption(std::string_view(buffer, length))) return Match::No;
  return Match::Copy;
}

// The read calls a process has made so far (syscr of /proc/PID/io), or -1 once it is gone.
long ReadCalls(std::int32_t pid) {
  char record[512];
  const long length = ReadSmallFile(ProcessFile(pid, "io").c_str(), record, sizeof record - 1);
  if (length <= 0) return -1;
  record[length] = 0;
  const std::string_view text(record, length);
  constexpr std::string_view kField = "\nsyscr: ";
  const auto at = Find(text, kField);
  return at == std::string_view::npos ? -1 : LeadingNumber(text.data() + at + kField.size());
}

long Milliseconds() {
  runtime::os::TimeValue now{};
  runtime::os::ClockGettime(CLOCK_MONOTONIC, now);
  return now.seconds * 1000 + now.nanoseconds / 1000000;
}

// Watches the listed copies' read calls; copies that end meanwhile are dropped.
void WatchCopies(CopiesFact& copies) {
  long firstReads[kMaxListedCopies];
  bool told[kMaxListedCopies] = {};
  for (int i = 0; i < copies.listed; ++i) {
    firstReads[i] = ReadCalls(copies.copies[i].pid);
    copies.copies[i].role = CopyFact::CannotTell;
  }
  const long until = Milliseconds() + kWatchMilliseconds;
  bool anyHolder = false;
  for (;;) {
    bool allTold = true;
    for (int i = 0; i < copies.listed; ++i) {
      if (told[i]) continue;
      const long reads = ReadCalls(copies.copies[i].pid);
      if (reads < 0 || firstReads[i] < 0) {
        told[i] = true;
        copies.copies[i].pid = -1;  // gone
      } else if (reads - firstReads[i] > kHolderReads) {
        told[i] = true;
        copies.copies[i].role = CopyFact::HoldsMainLock;
        anyHolder = true;
      } else {
        allTold = false;
      }
    }
    // The loop polls without pause, like every wait of this program; it ends within the moment.
    if (allTold || Milliseconds() > until) break;
  }
  int kept = 0;
  for (int i = 0; i < copies.listed; ++i) {
    CopyFact copy = copies.copies[i];
    if (copy.pid < 0) continue;
    if (copy.role == CopyFact::CannotTell && anyHolder) copy.role = CopyFact::Queued;
    copies.copies[kept++] = copy;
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

}  // namespace

void FindCopies(Facts& facts) {
  CopiesFact& copies = facts.copies;
  // On the stack, like every record of --status: a launch never touches them.
  Self own;
  if (!LookAtSelf(own, copies.error)) return;
  const long processes = runtime::os::Open("/proc", O_RDONLY | O_DIRECTORY, 0);
  if (processes < 0) {
    copies.error = static_cast<int>(-processes);
    return;
  }
  alignas(8) char records[8192];
  long length;
  while ((length = runtime::os::Getdents64(static_cast<int>(processes), records, sizeof records)) >
         0) {
    for (long at = 0; at < length;) {
      const auto* record = reinterpret_cast<const DirectoryRecord*>(records + at);
      at += record->length;
      const long pid = LeadingNumber(record->name);
      if (pid <= 0 || pid == own.pid || pid > INT32_MAX) continue;
      switch (LookAtProcess(own, static_cast<std::int32_t>(pid))) {
        case Match::Refused:
          ++copies.unexamined;
          break;
        case Match::Copy:
          if (copies.listed < kMaxListedCopies) {
            copies.copies[copies.listed++] = {static_cast<std::int32_t>(pid), CopyFact::CannotTell};
          }
          ++copies.count;
          break;
        case Match::No:
          break;
      }
    }
  }
  runtime::os::Close(static_cast<int>(processes));
  if (length < 0) {
    copies.error = static_cast<int>(-length);
    return;
  }
  copies.searched = true;
  WatchCopies(copies);
}

}  // namespace status
