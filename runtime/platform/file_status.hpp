#pragma once

// The status of an open file and of its file system: the kernel's fstat and fstatfs records, of
// which only a few fields are read (kernel_file_status.hpp and kernel_file_system_status.hpp:
// the processor's, or the generic 64-bit ones in generic/), and the two calls. Where the kernel
// has fstat64 (the 32-bit processors), that and fstatfs64 are the calls, whose records have
// 64-bit sizes: the plain calls fail with EOVERFLOW on large files and file systems.

#include <sys/syscall.h>

#include <cstdint>

#include "kernel_file_status.hpp"
#include "kernel_file_system_status.hpp"
#include "system_call.hpp"

namespace runtime::platform {

inline std::int64_t SizeOf(const KernelFileStatus& status) {
  return status.size;
}

inline std::uint64_t InodeOf(const KernelFileStatus& status) {
  return status.inode;
}

inline long FileStatusCall(int handle, KernelFileStatus& status) {
#ifdef SYS_fstat64
  return SystemCall(SYS_fstat64, handle, reinterpret_cast<long>(&status));
#else
  return SystemCall(SYS_fstat, handle, reinterpret_cast<long>(&status));
#endif
}

inline long FileSystemStatusCall(int handle, KernelFileSystemStatus& status) {
#ifdef SYS_fstat64
  // fstatfs64 takes the record's size, and refuses any other than its own.
  return SystemCall(SYS_fstatfs64, handle, sizeof status, reinterpret_cast<long>(&status));
#else
  return SystemCall(SYS_fstatfs, handle, reinterpret_cast<long>(&status));
#endif
}

}  // namespace runtime::platform
