#pragma once

// What a processor's kernel expects of the runtime's calls beyond their numbers, where the system
// headers of the build do not tell it. This is the default; a processor whose kernel differs
// keeps a kernel_interface.hpp of its own in its folder, which the include path finds before this
// folder.

#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

// The kernel's O_LARGEFILE, added to every open.
inline constexpr int kLargeFile = 0100000;

// The kernel takes the runtime's own signal-return trampoline (SA_RESTORER) in the action.
inline constexpr bool kSignalRestorerTaken = true;

// The forms of rt_sigaction and rt_sigprocmask: the action record and the signal set as most
// kernels lay them out.
inline constexpr CallForm kSignalActionForm = CallForm::Direct;
inline constexpr CallForm kSignalMaskForm = CallForm::Direct;

}  // namespace runtime::platform
