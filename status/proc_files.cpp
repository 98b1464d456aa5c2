/*
 * Reads /proc records and identifies files through runtime::os, keeping no state between calls. A
 * function that opens a file closes it before returning and passes a failed open's negative result
 * straight on. A record that fits the caller's buffer is read at once, for NumberField to search;
 * longer files go through a 4096-byte window, whose unfinished end is carried over to the next
 * read.
 */
#include "status/proc_files.hpp"

#include <fcntl.h>

#include "runtime/system_calls.hpp"
#include "status/text_search.hpp"

namespace status {

// Returned by value, so in ReadSmallFile(ProcessFile(pid, "stat"sv).c_str(), ...) the text lives
// until that call is over; a pointer kept longer would dangle.
ProcPath ProcessFile(std::int32_t pid, std::string_view name) {
  ProcPath path;
  path << "/proc/" << pid << "/" << name;
  return path;
}

long ReadSmallFile(const char* path, char* bytes, std::size_t size) {
  const long handle = runtime::os::Open(path, O_RDONLY, 0);
  if (handle < 0) return handle;
  std::size_t length = 0;
  long result = 0;
  // One read may give only part of a record, so reading goes on to the end, an error or a full
  // buffer. A longer file is cut without a sign, and no terminating zero is added.
  while (length < size && (result = runtime::os::Read(static_cast<int>(handle), bytes + length,
                                                      size - length)) > 0) {
    length += static_cast<std::size_t>(result);
  }
  runtime::os::Close(static_cast<int>(handle));
  // An error after some bytes discards them: half a record is never passed off as a whole one.
  return result < 0 ? result : static_cast<long>(length);
}

long IdentityOf(const char* path, FileIdentity& identity) {
  // O_PATH: the file itself, whatever its permissions, without reading it; its details as the
  // kernel holds them, so that a mount whose server does not answer holds nothing up.
  const long handle = runtime::os::Open(path, O_PATH, 0);
  if (handle < 0) return handle;
  runtime::os::FileDetails details{};
  const long result = runtime::os::FileDetailsOf(static_cast<int>(handle), details);
  runtime::os::Close(static_cast<int>(handle));
  identity = {details.device, details.inode};
  return result < 0 ? result : 0;
}

// Device 0x801 has major 8 and passes; 0x2A has major 0 and passes only if program or directory
// lies on it too.
bool AnswersWithoutWait(std::uint64_t device, const FileIdentity& program,
                        const FileIdentity& directory) {
  // The major number: 0 for the kernel's unnamed devices (network, FUSE, memory file systems).
  return ((device >> 8) & 0xFFF) != 0 || device == program.device || device == directory.device;
}

long ReadLink(const char* path, char* text, std::size_t size) {
  return runtime::os::Readlinkat(AT_FDCWD, path, text, size);
}

std::int64_t NumberField(std::string_view record, std::string_view name) {
  std::size_t at = Find(record, name);
  // In "rchar: 5\nchar: 7" the name "char:" first matches at 1, after an 'r', then at 9, after a
  // newline: the result is 7.
  while (at != std::string_view::npos && at != 0 && record[at - 1] != '\n') {
    at = Find(record, name, at + 1);
  }
  if (at == std::string_view::npos) return -1;
  // Newlines are not skipped, so an empty value gives -1, not the next line's number.
  at += name.size();
  while (at < record.size() && (record[at] == ' ' || record[at] == '\t')) ++at;
  return NumberAt(record, at);
}

long EachLineOf(const char* path, long (*look)(std::string_view line, void* context),
                void* context) {
  const long handle = runtime::os::Open(path, O_RDONLY, 0);
  if (handle < 0) return handle;
  char bytes[4096];
  std::size_t kept = 0;
  long found = 0;
  long read = 0;
  while (found == 0 && (read = runtime::os::Read(static_cast<int>(handle), bytes + kept,
                                                 sizeof bytes - kept)) > 0) {
    const std::size_t length = kept + static_cast<std::size_t>(read);
    std::size_t start = 0;
    for (std::size_t end = 0; end < length && found == 0; ++end) {
      if (bytes[end] != '\n' && end + 1 < sizeof bytes) continue;
      // The line points into bytes, which the next read overwrites: look must copy what it wants
      // to keep.
      found = look(std::string_view(bytes + start, end - start), context);
      start = end + 1;
    }
    kept = length - start;
    for (std::size_t at = 0; at < kept; ++at) bytes[at] = bytes[start + at];
  }
  runtime::os::Close(static_cast<int>(handle));
  if (found != 0) return found;
  return read < 0 ? read : 0;
}

long FileContains(const char* path, std::string_view text) {
  const long handle = runtime::os::Open(path, O_RDONLY, 0);
  if (handle < 0) return handle;
  char bytes[4096];
  std::size_t kept = 0;  // the end of the bytes before, where the text may start
  long result;
  bool found = false;
  while (!found && (result = runtime::os::Read(static_cast<int>(handle), bytes + kept,
                                               sizeof bytes - kept)) > 0) {
    const std::size_t length = kept + static_cast<std::size_t>(result);
    found = Find(std::string_view(bytes, length), text) != std::string_view::npos;
    // For "idmapped" the last 7 bytes stay: enough to complete a match split between two reads.
    // The text must have 1 to 4096 bytes.
    kept = length < text.size() ? length : text.size() - 1;
    for (std::size_t at = 0; at < kept; ++at) bytes[at] = bytes[length - kept + at];
  }
  runtime::os::Close(static_cast<int>(handle));
  if (found) return 1;
  return result < 0 ? result : 0;
}

}  // namespace status
