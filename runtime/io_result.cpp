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
      return 3;
    case ENFILE:
    case EMFILE:
      return 4;
    case EACCES:
    case EEXIST:
    case EISDIR:
    case EROFS:
    case ENOTEMPTY:
      return kAccessDenied;
    case EBADF:
      return 6;
    case EINTR:
    case EIO:
    case EAGAIN:
    case ENOSPC:
    case EPIPE:
      return kDiskWriteError;
    case ENOMEM:
    case EFAULT:
      return 217;
    case EINVAL:
      return 218;
    default:
      return static_cast<std::uint16_t>(number);
  }
}

}  // namespace runtime
