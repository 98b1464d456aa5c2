#pragma once

// The kernel of 32-bit ARM expects what aarch64's does beyond the call numbers: the default's
// (runtime/platform/generic/kernel_interface.hpp) but for its O_LARGEFILE, 0400000 on both, not
// x86's 0100000, which is O_NOFOLLOW here.

#include "runtime/platform/aarch64/kernel_interface.hpp"
