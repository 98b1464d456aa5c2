#include "launch/status_copies.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "launch/command_line.hpp"
#include "runtime/system_calls.hpp"
#include "runtime/whole_number.hpp"

namespace launch::status {
namespace {

constexpr std::size_t kPathSize = 4096;

// The first place of `piece` in text, or npos. Plain loops here and below: the program
// carries neither memchr nor the exceptions of substr.
std::size_t Find(std::string_view text, std::string_view piece, std::size_t from = 0) {
  for (std::size_t at = from; at + piece.size() <= text.size(); ++at) {
    if (std::string_view(text.data() + at, piece.size()) == piece) return at;
  }
  return std::string_view::npos;
}

// A /proc path built in a fixed buffer, always zero-terminated; too long a text is cut.
class Text {
 public:
  Text& operator<<(std::string_view piece) {
    for (char c : piece) {
      if (length_ + 1 < sizeof bytes_) bytes_[length_++] = c;
    }
    bytes_[length_] = 0;
    return *this;
  }
  Text& operator<<(std::int32_t number) {
    char digits[runtime::kMaxNumberTextLength];
    return *this << std::string_view(digits, runtime::FormatWholeNumber(number, digits));
  }
  const char* c_str() const { return bytes_; }

 private:
  char bytes_[64] = {};
  std::size_t length_ = 0;
};

// "/proc/PID/name".
Text ProcessFile(std::int32_t pid, std::string_view name) {
  Text path;
  path << "/proc/" << pid << "/" << name;
  return path;
}

// The whole of a small file (a /proc record), or the negated error number.
long ReadSmallFile(const char* path, char* bytes, std::size_t size) {
  const long handle = runtime::os::Open(path, O_RDONLY, 0);
  if (handle < 0) return handle;
  std::size_t length = 0;
  long result = 0;
  while (length < size && (result = runtime::os::Read(static_cast<int>(handle), bytes + length,
                                                      size - length)) > 0) {
    length += static_cast<std::size_t>(result);
  }
  runtime::os::Close(static_cast<int>(handle));
  return result < 0 ? result : static_cast<long>(length);
}

// The target of a symbolic link of /proc, or the negated error number.
long ReadLink(const char* path, char* text, std::size_t size) {
  return runtime::os::Readlinkat(AT_FDCWD, path, text, size);
}

std::string_view LastComponent(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (path[at] == '/') start = at + 1;
  }
  return std::string_view(path.data() + start, path.size() - start);
}

// The decimal number that text starts with; -1 when it starts with none.
long LeadingNumber(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// What this process is: its pid, the name of its program file, its working directory and its
// command name (the short name the kernel keeps for every process, readable for all).
struct Self {
  std::int32_t pid = 0;
  char program[kPathSize] = {};
  std::string_view programName;
  char directory[kPathSize] = {};
  std::string_view directoryPath;
  char command[64] = {};
  std::string_view commandName;
};
constinit Self Own{};

bool LookAtSelf(int& error) {
  char pid[32];
  const long lengths[] = {
      ReadLink("/proc/self", pid, sizeof pid),
      ReadLink("/proc/self/exe", Own.program, sizeof Own.program),
      ReadLink("/proc/self/cwd", Own.directory, sizeof Own.directory),
      ReadSmallFile("/proc/self/comm", Own.command, sizeof Own.command),
  };
  for (long length : lengths) {
    if (length < 0) {
      error = static_cast<int>(-length);
      return false;
    }
  }
  Own.pid = static_cast<std::int32_t>(LeadingNumber(std::string_view(pid, lengths[0])));
  Own.programName = LastComponent(std::string_view(Own.program, lengths[1]));
  Own.directoryPath = std::string_view(Own.directory, lengths[2]);
  Own.commandName = std::string_view(Own.command, lengths[3]);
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
  return IsOption(commandLine.data() + first + 1);
}

enum class Match { No, Copy, Refused };

Match LookAtProcess(std::int32_t pid) {
  // The command name first: it is readable for every process and rules out nearly all.
  char buffer[kPathSize];
  long length = ReadSmallFile(ProcessFile(pid, "comm").c_str(), buffer, sizeof buffer);
  if (length < 0 || std::string_view(buffer, length) != Own.commandName) return Match::No;

  length = ReadLink(ProcessFile(pid, "exe").c_str(), buffer, sizeof buffer);
  if (Refused(length)) return Match::Refused;
  if (length < 0 || LastComponent(std::string_view(buffer, length)) != Own.programName) {
    return Match::No;
  }
  length = ReadLink(ProcessFile(pid, "cwd").c_str(), buffer, sizeof buffer);
  if (Refused(length)) return Match::Refused;
  if (length < 0 || std::string_view(buffer, length) != Own.directoryPath) return Match::No;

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

alignas(8) constinit char DirectoryRecords[8192] = {};

}  // namespace

void FindCopies(Facts& facts) {
  CopiesFact& copies = facts.copies;
  if (!LookAtSelf(copies.error)) return;
  const long processes = runtime::os::Open("/proc", O_RDONLY | O_DIRECTORY, 0);
  if (processes < 0) {
    copies.error = static_cast<int>(-processes);
    return;
  }
  long length;
  while ((length = runtime::os::Getdents64(static_cast<int>(processes), DirectoryRecords,
                                           sizeof DirectoryRecords)) > 0) {
    for (long at = 0; at < length;) {
      const auto* record = reinterpret_cast<const DirectoryRecord*>(DirectoryRecords + at);
      at += record->length;
      const long pid = LeadingNumber(record->name);
      if (pid <= 0 || pid == Own.pid || pid > INT32_MAX) continue;
      switch (LookAtProcess(static_cast<std::int32_t>(pid))) {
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

}  // namespace launch::status
