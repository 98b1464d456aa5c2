#pragma once

// The status of an open file and of its file system, as ppc64's fstat and fstatfs report them:
// the kernel's records, of which only a few fields are read. The fstat record of 64-bit POWER
// has the links before the mode, as x86-64's has.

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

#include "runtime/platform/file_status_64.hpp"
