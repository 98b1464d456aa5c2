#pragma once

// What the 64-bit processors share around their fstat and fstatfs records: the two calls and the
// fields read from the fstat record, whose sizes are whole 64-bit fields there. Included by their
// file_status.hpp after KernelFileStatus and KernelFileSystemStatus.

#include <sys/syscall.h>

#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

inline std::int64_t SizeOf(const KernelFileStatus& status) {
  return status.size;
}

inline std::uint64_t InodeOf(const KernelFileStatus& status) {
  return status.inode;
}

inline long FileStatusCall(int handle, KernelFileStatus& status) {
  return SystemCall(SYS_fstat, handle, reinterpret_cast<long>(&status));
}

inline long FileSystemStatusCall(int handle, KernelFileSystemStatus& status) {
  return SystemCall(SYS_fstatfs, handle, reinterpret_cast<long>(&status));
}

}  // namespace runtime::platform
