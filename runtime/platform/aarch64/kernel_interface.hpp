#pragma once

// What the kernel of aarch64 expects beyond the call numbers: as the default
// (runtime/platform/generic/kernel_interface.hpp) but for its O_LARGEFILE. 32-bit ARM includes
// this.

#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

inline constexpr int kLargeFile = 0400000;
inline constexpr bool kSignalRestorerTaken = true;
inline constexpr CallForm kSignalActionForm = CallForm::Direct;
inline constexpr CallForm kSignalMaskForm = CallForm::Direct;

}  // namespace runtime::platform
