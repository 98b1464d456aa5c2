#pragma once

// The kernel's fstat record on s390x: the link count before the mode, as on x86-64, but the block
// size and count after the times.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device, inode, links;
  std::uint32_t mode, user, group, padding1;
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

}  // namespace runtime::platform
