// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. A handler
// returns here, and rt_sigreturn restores the context the kernel saved below it.

        .text
        .globl  RestoreAfterSignal
        .type   RestoreAfterSignal, %function
        nop  // keeps an unwinder that looks before a return address inside this symbol
RestoreAfterSignal:
        mov     x8, #139  // rt_sigreturn
        svc     #0
        udf     #0
        .size   RestoreAfterSignal, .-RestoreAfterSignal

        .section .note.GNU-stack,"",%progbits
