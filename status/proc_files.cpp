#include "status/proc_files.hpp"

#include <fcntl.h>

#include "runtime/system_calls.hpp"

namespace status {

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
  while (length < size && (result = runtime::os::Read(static_cast<int>(handle), bytes + length,
                                                      size - length)) > 0) {
    length += static_cast<std::size_t>(result);
  }
  runtime::os::Close(static_cast<int>(handle));
  return result < 0 ? result : static_cast<long>(length);
}

long ReadLink(const char* path, char* text, std::size_t size) {
  return runtime::os::Readlinkat(AT_FDCWD, path, text, size);
}

}  // namespace status
