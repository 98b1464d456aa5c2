#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"

namespace test_support {

// Sends a fault signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL) to a running program from outside, as
// `kill -SEGV` does.
//
// Under qemu-user the process has a second thread, the emulator's own, which blocks every signal
// but SIGSEGV, SIGFPE and SIGILL. The kernel may give a signal sent to the process to that thread,
// and the emulator's handler, finding no emulated processor there, faults itself: the emulator
// dies of SIGSEGV before the program sees anything, whichever of the three was sent (qemu-user
// 7.2: about one signal in a hundred in the emulator's first tens of milliseconds, one in twelve
// under strace; SIGBUS never, that thread blocks it). So under the emulator the signal goes to
// the thread that runs the program, its only one: the program receives the same signal, and its
// fault handler does not look at the sender's code, which says SI_TKILL here in place of SI_USER.
inline void SendFaultSignal(ChildProcess& child, int signal) {
  if (!kProgramEmulated) {
    child.Signal(signal);
  } else if (child.Running()) {
    syscall(SYS_tgkill, child.pid(), child.pid(), signal);
  }
}

}  // namespace test_support
