#pragma once

// The kernel of 64-bit POWER differs from the default only in its O_LARGEFILE. Its action record
// has the trampoline's field, and the runtime fills it with its own (SA_RESTORER); the kernel
// returns from a handler through its own trampoline in the vDSO (or on the signal frame) all the
// same.

// The kernel's terminal record: its size is part of the number of the TCGETS request here.
#include <asm/termbits.h>

#define KERNEL_LARGE_FILE 0200000

#include "runtime/platform/generic/kernel_interface.hpp"
