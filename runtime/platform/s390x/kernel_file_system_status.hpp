#pragma once

// The kernel's fstatfs record on s390x mixes 32-bit and 64-bit fields: its type is a 32-bit word
// at the start, and read as the first half of a 64-bit word it would come out right only on a
// little-endian processor.

#include <cstdint>

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::uint32_t type, blockSize;
  std::uint64_t blocks, freeBlocks, availableBlocks, files, freeFiles;
  std::int32_t identity[2];
  std::uint32_t nameLength, fragmentSize, flags, spare[4];
};
static_assert(sizeof(KernelFileSystemStatus) == 88);

}  // namespace runtime::platform
