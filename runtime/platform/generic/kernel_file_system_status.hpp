#pragma once

// The kernel's fstatfs record of most 64-bit processors, every field of which is a long; only the
// type is read. A processor whose record differs keeps a kernel_file_system_status.hpp of its own
// in its folder.

#include <cstdint>

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::int64_t type;
  std::int64_t rest[14];
};
static_assert(sizeof(KernelFileSystemStatus) == 120);

}  // namespace runtime::platform
