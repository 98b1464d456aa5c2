#pragma once

// The kernel's fstatfs64 record of i386 and 32-bit ARM (the EABI), which lay it out alike: 84
// bytes, packed to 4-byte alignment; only the type is read. Their kernel_file_system_status.hpp
// include it.

#include <cstdint>

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::uint32_t type;
  std::uint32_t rest[20];
};
static_assert(sizeof(KernelFileSystemStatus) == 84);

}  // namespace runtime::platform
