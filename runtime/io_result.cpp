#include "runtime/io_result.hpp"

#include <cerrno>

namespace runtime {

std::uint16_t IoResultCode = 0;

std::uint16_t MapOsError(int number) {
  switch (number) {
    case 0:
      return 0;
    case ENOENT:
      return kFileNotFound;
    case ENAMETOOLONG:
      return kNameTooLong;
    case ENFILE:
    case EMFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EEXIST:
    case EISDIR:
    case EROFS:
    case ENOTEMPTY:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case EINTR:
    case EIO:
    case EAGAIN:
    case ENOSPC:
    case EPIPE:
      return kDiskWriteError;
    case ENOMEM:
    case EFAULT:
      return kMemoryRefused;
    case EINVAL:
      return kInvalidArgument;
    default:
      return static_cast<std::uint16_t>(number);
  }
}

}  // namespace runtime
