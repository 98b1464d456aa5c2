#pragma once

// What the 64-bit processors share around their fstat record: the fstatfs record, every field of
// which is a long, and the two calls. Included by their file_status.hpp after KernelFileStatus.

#include <sys/syscall.h>

#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::int64_t type;
  std::int64_t rest[14];
};
static_assert(sizeof(KernelFileSystemStatus) == 120);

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
