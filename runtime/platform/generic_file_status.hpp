#pragma once

// The status of an open file and of its file system as the 64-bit processors without a layout of
// their own (aarch64, riscv64) report them: the kernel's generic fstat and fstatfs records, of
// which only a few fields are read. Included by those processors' file_status.hpp.

#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device, inode;
  std::uint32_t mode, links, user, group;
  std::uint64_t specialDevice, padding1;
  std::int64_t size;
  std::int32_t blockSize, padding2;
  std::int64_t blocks;
  std::int64_t accessed;
  std::uint64_t accessedNanoseconds;
  std::int64_t modified;
  std::uint64_t modifiedNanoseconds;
  std::int64_t changed;
  std::uint64_t changedNanoseconds;
  std::uint32_t unused[2];
};
static_assert(sizeof(KernelFileStatus) == 128 && offsetof(KernelFileStatus, size) == 48 &&
              offsetof(KernelFileStatus, modified) == 88);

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
