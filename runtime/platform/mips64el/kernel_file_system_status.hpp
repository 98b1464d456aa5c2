#pragma once

// The kernel's fstatfs record on mips64el: 128 bytes, its counts in another order than the
// generic one's; only the type, the first word, is read.

#include <cstdint>

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::int64_t type;
  std::int64_t rest[15];
};
static_assert(sizeof(KernelFileSystemStatus) == 128);

}  // namespace runtime::platform
