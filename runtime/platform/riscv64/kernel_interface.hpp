#pragma once

// The kernel of riscv64 has no SA_RESTORER: a handler returns through the kernel's own trampoline
// in the vDSO, and the action record has no field for one.

#define KERNEL_SIGNAL_RESTORER false

#include "runtime/platform/generic/kernel_interface.hpp"
