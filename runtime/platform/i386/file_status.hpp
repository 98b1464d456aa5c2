#pragma once

// The status of an open file and of its file system on i386: fstat64 and fstatfs64, whose
// records have 64-bit sizes (the plain calls fail with EOVERFLOW on large files and file
// systems). Only a few fields are read; the i386 ABI aligns 64-bit fields to 4 bytes, so every
// field is spelt in 32-bit words.

#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>

#include "system_call.hpp"

namespace runtime::platform {

struct KernelFileStatus {
  std::uint32_t device[2];
  std::uint32_t padding0;
  std::uint32_t shortInode;
  std::uint32_t mode, links, user, group;
  std::uint32_t specialDevice[2];
  std::uint32_t padding3;
  std::uint32_t size[2];  // low word first
  std::uint32_t blockSize;
  std::uint32_t blocks[2];
  std::uint32_t accessed, accessedNanoseconds;
  std::uint32_t modified, modifiedNanoseconds;
  std::uint32_t changed, changedNanoseconds;
  std::uint32_t inode[2];
};
static_assert(sizeof(KernelFileStatus) == 96 && offsetof(KernelFileStatus, modified) == 72);

struct KernelFileSystemStatus {
  std::uint32_t type;
  std::uint32_t rest[20];
};
// fstatfs64 refuses any other size.
static_assert(sizeof(KernelFileSystemStatus) == 84);

inline std::int64_t SizeOf(const KernelFileStatus& status) {
  return static_cast<std::int64_t>((std::uint64_t{status.size[1]} << 32) | status.size[0]);
}

inline std::uint64_t InodeOf(const KernelFileStatus& status) {
  return (std::uint64_t{status.inode[1]} << 32) | status.inode[0];
}

inline long FileStatusCall(int handle, KernelFileStatus& status) {
  return SystemCall(SYS_fstat64, handle, reinterpret_cast<long>(&status));
}

inline long FileSystemStatusCall(int handle, KernelFileSystemStatus& status) {
  return SystemCall(SYS_fstatfs64, handle, sizeof status, reinterpret_cast<long>(&status));
}

}  // namespace runtime::platform
