#pragma once

// The kernel's fstatfs64 record on i386 and 32-bit ARM: 84 bytes, packed to 4-byte alignment;
// only the type is read.

#include <cstdint>

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::uint32_t type;
  std::uint32_t rest[20];
};
static_assert(sizeof(KernelFileSystemStatus) == 84);

}  // namespace runtime::platform
