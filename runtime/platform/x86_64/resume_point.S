// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: return address, stack pointer, rbp, rbx, r12, r13, r14, r15.

        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, @function
SaveResumePoint:
        .cfi_startproc
        movq    (%rsp), %rax
        movq    %rax, 0(%rdi)
        leaq    8(%rsp), %rax
        movq    %rax, 8(%rdi)
        movq    %rbp, 16(%rdi)
        movq    %rbx, 24(%rdi)
        movq    %r12, 32(%rdi)
        movq    %r13, 40(%rdi)
        movq    %r14, 48(%rdi)
        movq    %r15, 56(%rdi)
        xorl    %eax, %eax
        ret
        .cfi_endproc
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, @function
ResumeAt:
        .cfi_startproc
        movq    16(%rdi), %rbp
        movq    24(%rdi), %rbx
        movq    32(%rdi), %r12
        movq    40(%rdi), %r13
        movq    48(%rdi), %r14
        movq    56(%rdi), %r15
        movq    8(%rdi), %rsp
        movl    $1, %eax
        jmpq    *0(%rdi)
        .cfi_endproc
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",@progbits
