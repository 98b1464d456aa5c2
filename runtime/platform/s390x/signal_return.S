// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. The kernel sets
// the handler's return address (r14) here, and rt_sigreturn restores the context it saved. The
// call number is small enough to ride in the instruction itself.

#include "runtime/platform/assembly.h"

        .text
        nopr    %r7  // keeps an unwinder that looks before a return address inside this symbol
        ROUTINE(RestoreAfterSignal)
        svc     173  // rt_sigreturn
        .word   0  // an illegal instruction: not reached
        END_ROUTINE(RestoreAfterSignal)

        NO_EXECUTABLE_STACK
