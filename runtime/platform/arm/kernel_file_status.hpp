#pragma once

// The kernel's fstat64 record of the EABI (runtime/platform/generic/stat64_record.hpp): the EABI
// aligns 64-bit fields to 8 bytes, unlike i386, so that the size lies at 48.

#include <cstddef>

#include "runtime/platform/generic/stat64_record.hpp"

static_assert(sizeof(runtime::platform::KernelFileStatus) == 104 &&
              offsetof(runtime::platform::KernelFileStatus, size) == 48 &&
              offsetof(runtime::platform::KernelFileStatus, modified) == 80 &&
              offsetof(runtime::platform::KernelFileStatus, inode) == 96);
