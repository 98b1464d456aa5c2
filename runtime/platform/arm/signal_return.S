// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. A handler
// returns here, and rt_sigreturn restores the context the kernel saved below it. ARM code (bit 0
// of its address clear), as the kernel then enters it.

#include "runtime/platform/assembly.h"

        .syntax unified
        .arm
        .text
        nop  // keeps an unwinder that looks before a return address inside this symbol
        ROUTINE(RestoreAfterSignal)
        mov     r7, #173  // rt_sigreturn
        svc     #0
        udf     #0
        END_ROUTINE(RestoreAfterSignal)

        NO_EXECUTABLE_STACK
