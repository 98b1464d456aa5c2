// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on x86-64: rbx, rbp, r12, r13, r14, r15, then the stack pointer (7 words).
// x86-64 preserves no vector register across calls.

        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
CallWithPreservedWordsFilled:
        pushq   %rbp
        pushq   %rbx
        pushq   %r12
        pushq   %r13
        pushq   %r14
        pushq   %r15
        pushq   %rdx  // seen
        pushq   %rsi  // fill
        movq    %rsp, 48(%rdx)  // the stack pointer before the call, kept in seen until after it
        movq    %rdi, %rax
        leaq    0(%rsi), %rbx
        leaq    16(%rsi), %rbp
        leaq    32(%rsi), %r12
        leaq    48(%rsi), %r13
        leaq    64(%rsi), %r14
        leaq    80(%rsi), %r15
        subq    %rcx, %rsp
        pushq   %rcx
        call    *%rax
        popq    %rcx
        addq    %rcx, %rsp
        movq    8(%rsp), %rdx  // seen
        movq    %rbx, 0(%rdx)
        movq    %rbp, 8(%rdx)
        movq    %r12, 16(%rdx)
        movq    %r13, 24(%rdx)
        movq    %r14, 32(%rdx)
        movq    %r15, 40(%rdx)
        movq    %rsp, %rax
        subq    48(%rdx), %rax
        addq    (%rsp), %rax
        addq    $96, %rax  // 16 * 6
        movq    %rax, 48(%rdx)
        addq    $16, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rbx
        popq    %rbp
        movl    $7, %eax
        ret
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
