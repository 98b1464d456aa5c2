#pragma once

// The status of an open file and of its file system on mips64el: the kernel's records of this
// processor for fstat and fstatfs, which differ from the generic 64-bit ones (32-bit device
// numbers and times; the fstatfs record 128 bytes, its counts in another order). Only a few
// fields are read.

#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

struct KernelFileStatus {
  std::uint32_t device, padding0[3];
  std::uint64_t inode;
  std::uint32_t mode, links, user, group;
  std::uint32_t specialDevice, padding1[3];
  std::int64_t size;
  std::uint32_t accessed, accessedNanoseconds;
  std::uint32_t modified, modifiedNanoseconds;
  std::uint32_t changed, changedNanoseconds;
  std::uint32_t blockSize, padding2;
  std::uint64_t blocks;
};
static_assert(sizeof(KernelFileStatus) == 104 && offsetof(KernelFileStatus, size) == 56 &&
              offsetof(KernelFileStatus, modified) == 72);

struct KernelFileSystemStatus {
  std::int64_t type;
  std::int64_t rest[15];
};
static_assert(sizeof(KernelFileSystemStatus) == 128);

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
