#pragma once

// The kernel's stat64 record, the answer of fstat64 on the 32-bit processors that have it: one
// declaration, which each ABI lays out by its own alignment of 64-bit fields (4 bytes on i386, 8
// on 32-bit ARM). Included by their kernel_file_status.hpp, which checks the offsets.

#include <cstdint>

namespace runtime::platform {

struct KernelFileStatus {
  std::uint64_t device;
  std::uint32_t padding0;
  std::uint32_t shortInode;
  std::uint32_t mode, links, user, group;
  std::uint64_t specialDevice;
  std::uint32_t padding3;
  std::int64_t size;
  std::uint32_t blockSize;
  std::uint64_t blocks;
  std::uint32_t accessed, accessedNanoseconds;
  std::uint32_t modified, modifiedNanoseconds;
  std::uint32_t changed, changedNanoseconds;
  std::uint64_t inode;
};

}  // namespace runtime::platform
