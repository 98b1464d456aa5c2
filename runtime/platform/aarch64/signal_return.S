// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. A handler
// returns here, and rt_sigreturn restores the context the kernel saved below it.

#include "runtime/platform/assembly.h"

        .text
        nop  // keeps an unwinder that looks before a return address inside this symbol
        ROUTINE(RestoreAfterSignal)
        mov     x8, #139  // rt_sigreturn
        svc     #0
        udf     #0
        END_ROUTINE(RestoreAfterSignal)

        NO_EXECUTABLE_STACK
