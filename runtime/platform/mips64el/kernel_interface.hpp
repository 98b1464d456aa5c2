#pragma once

// What the kernel of mips64el (N64, call numbers from 5000) expects otherwise: its own
// O_LARGEFILE; no SA_RESTORER (a handler returns through the kernel's own trampoline in the
// vDSO, and the action record has no field for one); an action record with the flags first, and
// signal sets of 128 signals.

#define KERNEL_LARGE_FILE 0x2000
#define KERNEL_SIGNAL_RESTORER false
#define KERNEL_SIGNAL_ACTION_FORM CallForm::FlagsFirstActionRecord
#define KERNEL_SIGNAL_MASK_FORM CallForm::SetOf128Signals

#include "runtime/platform/generic/kernel_interface.hpp"
