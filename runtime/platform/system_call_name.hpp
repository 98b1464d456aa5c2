#pragma once

// How a processor makes one operation of the runtime's system calls (system_calls.cpp): the
// call's number and the form of its arguments. Each processor's folder names its call for every
// operation in system_call_names.hpp, one line each; the x86 kernels still have the old calls
// (open, unlink, poll), newer processors only their *at and p* successors.

namespace runtime::platform {

enum class CallForm {
  Direct,              // the operation's own arguments
  AtWorkingDirectory,  // the *at successor: AT_FDCWD first, then the operation's arguments
  TimeoutAsRecord,     // ppoll for poll: the timeout as a time record, no signal mask
  // rt_sigaction whose record has the flags first, then the handler, then a set of 128 signals
  FlagsFirstActionRecord,
  SetOf128Signals,  // rt_sigprocmask whose sets hold 128 signals
};

struct SystemCallName {
  long number;
  CallForm form = CallForm::Direct;
};

}  // namespace runtime::platform
