#pragma once

// The kernel's fstat record on mips64el, which differs from the generic 64-bit one: 32-bit device
// numbers and times.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

struct KernelFileStatus {
  std::uint32_t device, padding0[3];
  std::uint64_t inode;
  std::uint32_t mode, links, user, group;
  std::uint32_t specialDevice, padding1[3];
  std::int64_t size;
  std::uint32_t accessed, accessedNanoseconds;
  std::uint32_t modified, modifiedNanoseconds;
  std::uint32_t changed, changedNanoseconds;
  std::uint32_t blockSize, padding2;
  std::uint64_t blocks;
};
static_assert(sizeof(KernelFileStatus) == 104 && offsetof(KernelFileStatus, size) == 56 &&
              offsetof(KernelFileStatus, modified) == 72);

}  // namespace runtime::platform
