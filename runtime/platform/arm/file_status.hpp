#pragma once

// The status of an open file and of its file system on 32-bit ARM: fstat64 and fstatfs64, whose
// records have 64-bit sizes (the plain calls fail with EOVERFLOW on large files and file
// systems). Only a few fields are read. The EABI aligns 64-bit fields to 8 bytes in the fstat64
// record (unlike i386), while the fstatfs64 record is packed to 4-byte alignment.

#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device;
  std::uint32_t padding0;
  std::uint32_t shortInode;
  std::uint32_t mode, links, user, group;
  std::uint64_t specialDevice;
  std::uint32_t padding3[2];
  std::int64_t size;
  std::uint32_t blockSize, padding4;
  std::uint64_t blocks;
  std::uint32_t accessed, accessedNanoseconds;
  std::uint32_t modified, modifiedNanoseconds;
  std::uint32_t changed, changedNanoseconds;
  std::uint64_t inode;
};
static_assert(sizeof(KernelFileStatus) == 104 && offsetof(KernelFileStatus, size) == 48 &&
              offsetof(KernelFileStatus, modified) == 80 &&
              offsetof(KernelFileStatus, inode) == 96);

struct KernelFileSystemStatus {
  std::uint32_t type;
  std::uint32_t rest[20];
};
// fstatfs64 refuses any other size.
static_assert(sizeof(KernelFileSystemStatus) == 84);

inline std::int64_t SizeOf(const KernelFileStatus& status) {
  return status.size;
}

inline std::uint64_t InodeOf(const KernelFileStatus& status) {
  return status.inode;
}

inline long FileStatusCall(int handle, KernelFileStatus& status) {
  return SystemCall(SYS_fstat64, handle, reinterpret_cast<long>(&status));
}

inline long FileSystemStatusCall(int handle, KernelFileSystemStatus& status) {
  return SystemCall(SYS_fstatfs64, handle, sizeof status, reinterpret_cast<long>(&status));
}

}  // namespace runtime::platform
