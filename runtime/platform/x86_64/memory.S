// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain; the program moves a
// few hundred bytes per launch. The direction flag is clear at every call, as the ABI requires.

        .text
        .globl  memcpy
        .type   memcpy, @function
memcpy:
        movq    %rdi, %rax
        movq    %rdx, %rcx
        rep movsb
        ret
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, @function
memmove:
        movq    %rdi, %rax
        movq    %rdx, %rcx
        movq    %rdi, %r8
        subq    %rsi, %r8
        cmpq    %rdx, %r8
        jb      1f  // the target starts inside the source: copy from the end
        rep movsb
        ret
1:      leaq    -1(%rsi,%rdx), %rsi
        leaq    -1(%rdi,%rdx), %rdi
        std
        rep movsb
        cld
        ret
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, @function
memset:
        movq    %rdi, %r8
        movl    %esi, %eax
        movq    %rdx, %rcx
        rep stosb
        movq    %r8, %rax
        ret
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, @function
memcmp:
        xorl    %eax, %eax
        xorl    %ecx, %ecx
1:      cmpq    %rdx, %rcx
        je      2f
        movzbl  (%rdi,%rcx), %eax
        movzbl  (%rsi,%rcx), %r8d
        incq    %rcx
        subl    %r8d, %eax
        je      1b
2:      ret
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, @function
strlen:
        movq    %rdi, %rax
1:      cmpb    $0, (%rax)
        je      2f
        incq    %rax
        jmp     1b
2:      subq    %rdi, %rax
        ret
        .size   strlen, .-strlen

        .section .note.GNU-stack,"",@progbits
