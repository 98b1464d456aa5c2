#include "status/process_record.hpp"

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "runtime/system_calls.hpp"
#include "status/proc_files.hpp"
#include "status/text_search.hpp"

namespace status {

using namespace std::string_view_literals;
namespace {

// The kernel marks its own threads with this flag in the ninth field of /proc/PID/stat, the
// same on every processor and kernel.
constexpr std::uint64_t kKernelThreadFlag = 0x00200000;

}  // namespace

ProcessRecord ReadProcessRecord(std::int32_t pid) {
  char bytes[1024];
  const long length = ReadSmallFile(ProcessFile(pid, "stat"sv).c_str(), bytes, sizeof bytes);
  ProcessRecord record;
  if (length == runtime::os::ErrorResult(ENOENT) || length == runtime::os::ErrorResult(ESRCH)) {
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
  // The fields after the state, by their place: flags (6th), user and system time (11th, 12th).
  std::int64_t fields[13] = {};
  int field = 0;
  for (std::size_t at = stateAt; at < text.size() && field < 13; ++at) {
    if (text[at] != ' ') continue;
    fields[++field < 13 ? field : 0] = NumberAt(text, at + 1);
  }
  const std::int64_t flags = fields[6];
  if (field < 12 || flags < 0 || fields[11] < 0 || fields[12] < 0) return record;
  record.processorTicks = fields[11] + fields[12];
  record.kind = ProcessRecord::Read;
  record.state = text[stateAt];
  // The name stands between the first "(" (after the pid) and the last ")".
  std::size_t open = 0;
  while (open < close && text[open] != '(') ++open;
  for (std::size_t at = open + 1, i = 0; at < close && i + 1 < sizeof record.name; ++at, ++i) {
    record.name[i] = text[at];
  }
  record.kernelThread = (static_cast<std::uint64_t>(flags) & kKernelThreadFlag) != 0;
  return record;
}

ProcessOwner ReadProcessOwner(std::int32_t pid) {
  char bytes[2048];
  const long length = ReadSmallFile(ProcessFile(pid, "status"sv).c_str(), bytes, sizeof bytes);
  ProcessOwner owner;
  if (length <= 0) return owner;
  // "Uid:\treal\teffective\tsaved\tfile-system": the fourth, the user whose files it makes.
  const std::string_view text(bytes, static_cast<std::size_t>(length));
  std::size_t at = Find(text, "\nUid:"sv);
  for (int field = 0; field < 4; ++field) {
    if (at == std::string_view::npos) return owner;
    at = Find(text, "\t"sv, at + 1);
  }
  if (at != std::string_view::npos) owner.user = NumberAt(text, at + 1);
  return owner;
}

}  // namespace status
