#pragma once

// What the 64-bit processors with the kernel's common fstatfs record share around their fstat
// record: that fstatfs record, every field of which is a long, and the two calls. Included by
// their file_status.hpp after KernelFileStatus. (s390x has an fstatfs record of its own.)

#include <cstdint>

namespace runtime::platform {

struct KernelFileSystemStatus {
  std::int64_t type;
  std::int64_t rest[14];
};
static_assert(sizeof(KernelFileSystemStatus) == 120);

}  // namespace runtime::platform

#include "runtime/platform/file_status_calls_64.hpp"
