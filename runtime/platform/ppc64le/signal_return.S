// RestoreAfterSignal: the signal-return trampoline that the kernel's action record has room for
// (SA_RESTORER). rt_sigreturn restores the context the kernel saved below the handler's frame.
// The kernel of POWER sets the handler's LR to its own trampoline all the same.

#include "runtime/platform/assembly.h"

        .abiversion 2
        .text
        nop  // keeps an unwinder that looks before a return address inside this symbol
        ROUTINE(RestoreAfterSignal)
        li      0, 172  // rt_sigreturn
        sc
        trap
        .long   0
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        END_ROUTINE(RestoreAfterSignal)

        NO_EXECUTABLE_STACK
