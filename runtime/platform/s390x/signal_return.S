// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. The kernel sets
// the handler's return address (r14) here, and rt_sigreturn restores the context it saved. The
// call number is small enough to ride in the instruction itself.

        .text
        .globl  RestoreAfterSignal
        .type   RestoreAfterSignal, @function
        nopr    %r7  // keeps an unwinder that looks before a return address inside this symbol
RestoreAfterSignal:
        svc     173  // rt_sigreturn
        .word   0  // an illegal instruction: not reached
        .size   RestoreAfterSignal, .-RestoreAfterSignal

        .section .note.GNU-stack,"",@progbits
