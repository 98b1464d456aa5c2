#pragma once

// The status of an open file and of its file system, as s390x's fstat and fstatfs report them:
// the kernel's records of this processor, of which only a few fields are read. The fstatfs
// record mixes 32-bit and 64-bit fields: its type is a 32-bit word at the start, and read as
// the first half of a 64-bit word it would come out right only on a little-endian processor.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device, inode, links;
  std::uint32_t mode, user, group, padding;
  std::uint64_t specialDevice;
  std::int64_t size;
  std::uint64_t accessed, accessedNanoseconds;
  std::uint64_t modified, modifiedNanoseconds;
  std::uint64_t changed, changedNanoseconds;
  std::uint64_t blockSize;
  std::int64_t blocks;
  std::uint64_t unused[3];
};
static_assert(sizeof(KernelFileStatus) == 144 && offsetof(KernelFileStatus, size) == 48 &&
              offsetof(KernelFileStatus, modified) == 72);

struct KernelFileSystemStatus {
  std::uint32_t type, blockSize;
  std::uint64_t blocks, freeBlocks, availableBlocks, files, freeFiles;
  std::int32_t identity[2];
  std::uint32_t nameLength, fragmentSize, flags, spare[4];
};
static_assert(sizeof(KernelFileSystemStatus) == 88);

}  // namespace runtime::platform

#include "runtime/platform/file_status_calls_64.hpp"
