#pragma once

// The kernel of 32-bit ARM differs from the default only in its O_LARGEFILE, 0400000 (as on
// aarch64): x86's 0100000 is O_NOFOLLOW here.

#define KERNEL_LARGE_FILE 0400000

#include "runtime/platform/generic/kernel_interface.hpp"
