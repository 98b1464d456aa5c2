#pragma once

// The status of an open file and of its file system as the 64-bit processors without a layout of
// their own (aarch64, riscv64) report them: the kernel's generic fstat and fstatfs records, of
// which only a few fields are read. Included by those processors' file_status.hpp.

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

#include "runtime/platform/file_status_64.hpp"
