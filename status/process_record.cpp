#include "status/process_record.hpp"

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "status/proc_files.hpp"
#include "status/text_search.hpp"

namespace status {
namespace {

// The kernel marks its own threads with this flag in the ninth field of /proc/PID/stat, the
// same on every processor and kernel.
constexpr std::uint64_t kKernelThreadFlag = 0x00200000;

// The decimal field `index` places after `at` (fields are separated by single spaces).
std::int64_t FieldAfter(std::string_view record, std::size_t at, int index) {
  for (int field = 0; field < index; ++field) {
    while (at < record.size() && record[at] != ' ') ++at;
    if (at < record.size()) ++at;
  }
  return NumberAt(record, at);
}

}  // namespace

ProcessRecord ReadProcessRecord(std::int32_t pid) {
  char bytes[1024];
  const long length = ReadSmallFile(ProcessFile(pid, "stat").c_str(), bytes, sizeof bytes);
  ProcessRecord record;
  if (length == -ENOENT || length == -ESRCH) {
    record.kind = ProcessRecord::Gone;
    return record;
  }
  if (length <= 0) return record;
  // "pid (name) state ppid pgrp session tty tpgid flags ...": the name may hold any byte, ")"
  // and spaces too, so the fields are counted from the last ")".
  const std::string_view text(bytes, static_cast<std::size_t>(length));
  std::size_t close = std::string_view::npos;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == ')') close = at;
  }
  if (close == std::string_view::npos || close + 2 >= text.size()) return record;
  const std::size_t stateAt = close + 2;
  const std::int64_t flags = FieldAfter(text, stateAt, 6);
  const std::int64_t userTicks = FieldAfter(text, stateAt, 11);
  const std::int64_t systemTicks = FieldAfter(text, stateAt, 12);
  if (flags < 0 || userTicks < 0 || systemTicks < 0) return record;
  record.processorTicks = userTicks + systemTicks;
  record.kind = ProcessRecord::Read;
  record.state = text[stateAt];
  record.kernelThread = (static_cast<std::uint64_t>(flags) & kKernelThreadFlag) != 0;
  return record;
}

ProcessOwner ReadProcessOwner(std::int32_t pid) {
  char bytes[2048];
  const long length = ReadSmallFile(ProcessFile(pid, "status").c_str(), bytes, sizeof bytes);
  ProcessOwner owner;
  if (length <= 0) return owner;
  const std::string_view text(bytes, static_cast<std::size_t>(length));
  owner.user = NumberField(text, "Uid:");
  return owner;
}

}  // namespace status
