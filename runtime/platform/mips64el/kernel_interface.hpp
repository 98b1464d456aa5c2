#pragma once

// What the kernel of mips64el (N64, call numbers from 5000) expects beyond the call numbers: its
// own O_LARGEFILE; no SA_RESTORER (a handler returns through the kernel's own trampoline in the
// vDSO, and the action record has no field for one); an action record with the flags first, and
// signal sets of 128 signals.

#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

inline constexpr int kLargeFile = 0x2000;
inline constexpr bool kSignalRestorerTaken = false;
inline constexpr CallForm kSignalActionForm = CallForm::FlagsFirstActionRecord;
inline constexpr CallForm kSignalMaskForm = CallForm::SetOf128Signals;

}  // namespace runtime::platform
