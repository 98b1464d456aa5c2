// RestoreAfterSignal: the signal-return trampoline installed with SA_RESTORER. A handler
// returns here, and rt_sigreturn restores the context the kernel saved below it.

        .text
        .globl  RestoreAfterSignal
        .type   RestoreAfterSignal, @function
        nop  // keeps an unwinder that looks one byte before a return address inside this symbol
RestoreAfterSignal:
        movl    $173, %eax  // rt_sigreturn
        int     $0x80
        ud2
        .size   RestoreAfterSignal, .-RestoreAfterSignal

        .section .note.GNU-stack,"",@progbits
