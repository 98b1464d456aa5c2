#pragma once

// What the kernel of 64-bit POWER expects beyond the call numbers: its own O_LARGEFILE. Its
// action record has the trampoline's field, and the runtime fills it with its own (SA_RESTORER);
// the kernel returns from a handler through its own trampoline in the vDSO (or on the signal
// frame) all the same.

// The kernel's terminal record: its size is part of the number of the TCGETS request here.
#include <asm/termbits.h>

#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

inline constexpr int kLargeFile = 0200000;
inline constexpr bool kSignalRestorerTaken = true;
inline constexpr CallForm kSignalActionForm = CallForm::Direct;
inline constexpr CallForm kSignalMaskForm = CallForm::Direct;

}  // namespace runtime::platform
