#pragma once

// The kernel of aarch64 differs from the default only in its O_LARGEFILE.

#define KERNEL_LARGE_FILE 0400000

#include "runtime/platform/generic/kernel_interface.hpp"
