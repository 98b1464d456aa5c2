#pragma once

// The kernel's fstat record of x86-64 and 64-bit POWER, which lay it out alike: the link count
// before the mode, 64-bit times. Their kernel_file_status.hpp include it.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device, inode, links;
  std::uint32_t mode, user, group, padding;
  std::uint64_t specialDevice;
  std::int64_t size, blockSize, blocks;
  std::uint64_t accessed, accessedNanoseconds;
  std::uint64_t modified, modifiedNanoseconds;
  std::uint64_t changed, changedNanoseconds;
  std::int64_t unused[3];
};
static_assert(sizeof(KernelFileStatus) == 144 && offsetof(KernelFileStatus, size) == 48 &&
              offsetof(KernelFileStatus, modified) == 88);

}  // namespace runtime::platform
