#pragma once

// The kernel's generic 64-bit fstat record, as the processors without a layout of their own
// (aarch64, riscv64) report the status of an open file; a processor whose record differs keeps a
// kernel_file_status.hpp of its own in its folder.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device, inode;
  std::uint32_t mode, links, user, group;
  std::uint64_t specialDevice, padding1;
  std::int64_t size;
  std::int32_t blockSize, padding2;
  std::int64_t blocks;
  std::int64_t accessed;
  std::uint64_t accessedNanoseconds;
  std::int64_t modified;
  std::uint64_t modifiedNanoseconds;
  std::int64_t changed;
  std::uint64_t changedNanoseconds;
  std::uint32_t unused[2];
};
static_assert(sizeof(KernelFileStatus) == 128 && offsetof(KernelFileStatus, size) == 48 &&
              offsetof(KernelFileStatus, modified) == 88);

}  // namespace runtime::platform
