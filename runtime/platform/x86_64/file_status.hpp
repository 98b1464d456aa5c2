#pragma once

// The status of an open file and of its file system, as x86-64's fstat and fstatfs report them:
// the kernel's records, of which only a few fields are read.

#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device, inode, links;
  std::uint32_t mode, user, group, padding;
  std::uint64_t specialDevice;
  std::int64_t size, blockSize, blocks;
  std::uint64_t accessed, accessedNanoseconds;
  std::uint64_t modified, modifiedNanoseconds;
  std::uint64_t changed, changedNanoseconds;
  std::int64_t unused[3];
};
static_assert(sizeof(KernelFileStatus) == 144 && offsetof(KernelFileStatus, modified) == 88);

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
