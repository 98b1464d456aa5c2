// RestoreAfterSignal: a signal-return trampoline, for the same set of routines as on every
// processor. The riscv64 kernel knows no SA_RESTORER and returns from every handler through its
// own trampoline in the vDSO (system_call_names.hpp), so nothing installs this one; it makes the
// same rt_sigreturn.

        .text
        .globl  RestoreAfterSignal
        .type   RestoreAfterSignal, @function
        nop  // keeps an unwinder that looks before a return address inside this symbol
RestoreAfterSignal:
        li      a7, 139  // rt_sigreturn
        ecall
        unimp
        .size   RestoreAfterSignal, .-RestoreAfterSignal

        .section .note.GNU-stack,"",@progbits
