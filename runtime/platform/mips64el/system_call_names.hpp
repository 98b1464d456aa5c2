#pragma once

// The call that makes each operation of system_calls.cpp on mips64el (N64, numbers from 5000):
// one line per operation. The kernel keeps the old calls here, as on x86.

#include <sys/syscall.h>

#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

inline constexpr SystemCallName kOpenCall = {SYS_open};
inline constexpr SystemCallName kCloseCall = {SYS_close};
inline constexpr SystemCallName kReadCall = {SYS_read};
inline constexpr SystemCallName kWriteCall = {SYS_write};
inline constexpr SystemCallName kFtruncateCall = {SYS_ftruncate};
inline constexpr SystemCallName kUnlinkCall = {SYS_unlink};
inline constexpr SystemCallName kPollCall = {SYS_poll};
inline constexpr SystemCallName kIoctlCall = {SYS_ioctl};
inline constexpr SystemCallName kGetdents64Call = {SYS_getdents64};
inline constexpr SystemCallName kReadlinkatCall = {SYS_readlinkat};
inline constexpr SystemCallName kClockGettimeCall = {SYS_clock_gettime};
// The action record has the flags first, and the kernel's signal sets hold 128 signals.
inline constexpr SystemCallName kSignalActionCall = {SYS_rt_sigaction,
                                                     CallForm::FlagsFirstActionRecord};
inline constexpr SystemCallName kSignalMaskCall = {SYS_rt_sigprocmask, CallForm::SetOf128Signals};
inline constexpr SystemCallName kExitGroupCall = {SYS_exit_group};
inline constexpr SystemCallName kExitCall = {SYS_exit};

// The kernel's O_LARGEFILE here, added to every open.
inline constexpr int kLargeFile = 0x2000;

// The kernel has no SA_RESTORER here: a handler returns through the kernel's own trampoline in
// the vDSO, and the action record has no field for one.
inline constexpr bool kSignalRestorerTaken = false;

}  // namespace runtime::platform
