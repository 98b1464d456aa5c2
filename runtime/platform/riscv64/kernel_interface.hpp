#pragma once

// What the kernel of riscv64 expects beyond the call numbers. It has no SA_RESTORER: a handler
// returns through the kernel's own trampoline in the vDSO, and the action record has no field for
// one.

#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

inline constexpr int kLargeFile = 0100000;
inline constexpr bool kSignalRestorerTaken = false;
inline constexpr CallForm kSignalActionForm = CallForm::Direct;
inline constexpr CallForm kSignalMaskForm = CallForm::Direct;

}  // namespace runtime::platform
