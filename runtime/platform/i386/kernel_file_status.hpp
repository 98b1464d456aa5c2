#pragma once

// The kernel's fstat64 record on i386 (runtime/platform/generic/stat64_record.hpp): the i386 ABI
// aligns 64-bit fields to 4 bytes only.

#include <cstddef>

#include "runtime/platform/generic/stat64_record.hpp"

static_assert(sizeof(runtime::platform::KernelFileStatus) == 96 &&
              offsetof(runtime::platform::KernelFileStatus, size) == 44 &&
              offsetof(runtime::platform::KernelFileStatus, modified) == 72 &&
              offsetof(runtime::platform::KernelFileStatus, inode) == 88);
