#pragma once

// What a processor's kernel expects of the runtime's calls beyond their numbers, where the system
// headers of the build do not tell it: the values most kernels take. A processor whose kernel
// differs keeps a kernel_interface.hpp of its own in its folder (the include path finds it before
// this folder) that defines only the values that differ, by these names, and then includes this
// file for the rest:
//   KERNEL_LARGE_FILE            its O_LARGEFILE, added to every open
//   KERNEL_SIGNAL_RESTORER       false where the kernel takes no signal-return trampoline
//   KERNEL_SIGNAL_ACTION_FORM    the form of rt_sigaction's action record
//   KERNEL_SIGNAL_MASK_FORM      the form of rt_sigprocmask's signal set

#include "runtime/platform/system_call_name.hpp"

#ifndef KERNEL_LARGE_FILE
#define KERNEL_LARGE_FILE 0100000
#endif
#ifndef KERNEL_SIGNAL_RESTORER
#define KERNEL_SIGNAL_RESTORER true
#endif
#ifndef KERNEL_SIGNAL_ACTION_FORM
#define KERNEL_SIGNAL_ACTION_FORM CallForm::Direct
#endif
#ifndef KERNEL_SIGNAL_MASK_FORM
#define KERNEL_SIGNAL_MASK_FORM CallForm::Direct
#endif

namespace runtime::platform {

// The kernel's O_LARGEFILE, added to every open.
inline constexpr int kLargeFile = KERNEL_LARGE_FILE;

// The kernel takes the runtime's own signal-return trampoline (SA_RESTORER) in the action.
inline constexpr bool kSignalRestorerTaken = KERNEL_SIGNAL_RESTORER;

// The forms of rt_sigaction and rt_sigprocmask: by default the action record and the signal set
// as most kernels lay them out.
inline constexpr CallForm kSignalActionForm = KERNEL_SIGNAL_ACTION_FORM;
inline constexpr CallForm kSignalMaskForm = KERNEL_SIGNAL_MASK_FORM;

}  // namespace runtime::platform
