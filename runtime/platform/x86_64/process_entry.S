// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.

        .text
        .globl  ProcessEntry
        .type   ProcessEntry, @function
ProcessEntry:
        .cfi_startproc
        pushq   %rbp
        .cfi_def_cfa_offset 16
        .cfi_offset %rbp, -16
        movq    %rsp, %rbp
        .cfi_def_cfa_register %rbp
        pushq   %rbx
        .cfi_offset %rbx, -24
        pushq   %rbx  // keeps the stack 16-byte aligned at the calls below
        movq    %rcx, %rbx  // the routine, kept across StartUp
        movslq  %edi, %rdi
        movq    %rdi, StartValues(%rip)
        movq    %rsi, StartValues+8(%rip)
        movq    %rdx, StartValues+16(%rip)
        call    StartUp
        .cfi_def_cfa %rsp, 32
        // Clear the frame link: every backtrace ends at the routine's own frame, whose return
        // address leads back here.
        xorl    %ebp, %ebp
        call    *%rbx
        call    ExitSequence
        ud2
        .cfi_endproc
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",@progbits
