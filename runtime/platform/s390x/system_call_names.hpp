#pragma once

// The call that makes each operation of system_calls.cpp on s390x: one line per operation. The
// kernel keeps the old calls here (open, unlink, poll), as on x86.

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
inline constexpr SystemCallName kSignalActionCall = {SYS_rt_sigaction};
inline constexpr SystemCallName kSignalMaskCall = {SYS_rt_sigprocmask};
inline constexpr SystemCallName kExitGroupCall = {SYS_exit_group};
inline constexpr SystemCallName kExitCall = {SYS_exit};

// The kernel's O_LARGEFILE here, added to every open.
inline constexpr int kLargeFile = 0100000;

// The kernel takes the runtime's own signal-return trampoline (SA_RESTORER) in the action; without
// one it would return through the vDSO or a svc it writes into the signal frame.
inline constexpr bool kSignalRestorerTaken = true;

}  // namespace runtime::platform
