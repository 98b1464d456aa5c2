// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. A handler
// returns here, and rt_sigreturn restores the context the kernel saved below it.

#include "runtime/platform/assembly.h"

        .text
        nop  // keeps an unwinder that looks one byte before a return address inside this symbol
        ROUTINE(RestoreAfterSignal)
        movl    $15, %eax  // rt_sigreturn
        syscall
        ud2
        END_ROUTINE(RestoreAfterSignal)

        NO_EXECUTABLE_STACK
