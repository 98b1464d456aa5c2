#pragma once

// The call that makes each operation of system_calls.cpp: one line per operation. Where the
// kernel still has the old calls (open, unlink, poll), the program makes them; newer kernels
// have only their *at and p* successors, and the system headers of the build say which.
// What the headers do not say comes from kernel_interface.hpp: the processor's, or the default in
// generic/.

#include <sys/syscall.h>

#include "kernel_interface.hpp"
#include "runtime/platform/system_call_name.hpp"

namespace runtime::platform {

#ifdef SYS_open
inline constexpr SystemCallName kOpenCall = {SYS_open};
#else
inline constexpr SystemCallName kOpenCall = {SYS_openat, CallForm::AtWorkingDirectory};
#endif
inline constexpr SystemCallName kCloseCall = {SYS_close};
inline constexpr SystemCallName kReadCall = {SYS_read};
inline constexpr SystemCallName kWriteCall = {SYS_write};
inline constexpr SystemCallName kFtruncateCall = {SYS_ftruncate};
#ifdef SYS_unlink
inline constexpr SystemCallName kUnlinkCall = {SYS_unlink};
#else
inline constexpr SystemCallName kUnlinkCall = {SYS_unlinkat, CallForm::AtWorkingDirectory};
#endif
#ifdef SYS_poll
inline constexpr SystemCallName kPollCall = {SYS_poll};
#else
inline constexpr SystemCallName kPollCall = {SYS_ppoll, CallForm::TimeoutAsRecord};
#endif
inline constexpr SystemCallName kIoctlCall = {SYS_ioctl};
inline constexpr SystemCallName kGetdents64Call = {SYS_getdents64};
inline constexpr SystemCallName kReadlinkatCall = {SYS_readlinkat};
inline constexpr SystemCallName kClockGettimeCall = {SYS_clock_gettime};
inline constexpr SystemCallName kSignalActionCall = {SYS_rt_sigaction, kSignalActionForm};
inline constexpr SystemCallName kSignalMaskCall = {SYS_rt_sigprocmask, kSignalMaskForm};
inline constexpr SystemCallName kExitGroupCall = {SYS_exit_group};
inline constexpr SystemCallName kExitCall = {SYS_exit};

}  // namespace runtime::platform
