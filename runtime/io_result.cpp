#include "runtime/io_result.hpp"

#include <cerrno>

#include "runtime/linux_error_numbers.hpp"

namespace runtime {

std::uint16_t IoResultCode = 0;

std::uint16_t MapOsError(int linuxNumber) {
  // The names are sorted by their Linux numbers.
  switch (linuxNumber) {
    case 0:
      return 0;
    case LinuxNumberOf(ENOENT):
      return kFileNotFound;
    case LinuxNumberOf(ENAMETOOLONG):
      return kNameTooLong;
    case LinuxNumberOf(ENFILE):
    case LinuxNumberOf(EMFILE):
      return kTooManyOpenFiles;
    case LinuxNumberOf(EACCES):
    case LinuxNumberOf(EEXIST):
    case LinuxNumberOf(EISDIR):
    case LinuxNumberOf(EROFS):
    case LinuxNumberOf(ENOTEMPTY):
      return kAccessDenied;
    case LinuxNumberOf(EBADF):
      return kInvalidHandle;
    case LinuxNumberOf(EINTR):
    case LinuxNumberOf(EIO):
    case LinuxNumberOf(EAGAIN):
    case LinuxNumberOf(ENOSPC):
    case LinuxNumberOf(EPIPE):
      return kDiskWriteError;
    case LinuxNumberOf(ENOMEM):
    case LinuxNumberOf(EFAULT):
      return kMemoryRefused;
    case LinuxNumberOf(EINVAL):
      return kInvalidArgument;
    default:
      // Linux numbers all lie below 256, so the code is also the exit status.
      return static_cast<std::uint16_t>(linuxNumber);
  }
}

}  // namespace runtime
