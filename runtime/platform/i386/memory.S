// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain; the program moves a
// few hundred bytes per launch. The direction flag is clear at every call, as the ABI requires.

        .text
        .globl  memcpy
        .type   memcpy, @function
memcpy:
        pushl   %esi
        pushl   %edi
        movl    12(%esp), %edi
        movl    16(%esp), %esi
        movl    20(%esp), %ecx
        movl    %edi, %eax
        rep movsb
        popl    %edi
        popl    %esi
        ret
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, @function
memmove:
        pushl   %esi
        pushl   %edi
        movl    12(%esp), %edi
        movl    16(%esp), %esi
        movl    20(%esp), %ecx
        movl    %edi, %eax
        movl    %edi, %edx
        subl    %esi, %edx
        cmpl    %ecx, %edx
        jb      1f  // the target starts inside the source: copy from the end
        rep movsb
        jmp     2f
1:      leal    -1(%esi,%ecx), %esi
        leal    -1(%edi,%ecx), %edi
        std
        rep movsb
        cld
2:      popl    %edi
        popl    %esi
        ret
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, @function
memset:
        pushl   %edi
        movl    8(%esp), %edi
        movl    12(%esp), %eax
        movl    16(%esp), %ecx
        movl    %edi, %edx
        rep stosb
        movl    %edx, %eax
        popl    %edi
        ret
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, @function
memcmp:
        pushl   %esi
        pushl   %edi
        pushl   %ebx
        movl    16(%esp), %esi
        movl    20(%esp), %edi
        movl    24(%esp), %edx
        xorl    %eax, %eax
        xorl    %ecx, %ecx
1:      cmpl    %edx, %ecx
        je      2f
        movzbl  (%esi,%ecx), %eax
        movzbl  (%edi,%ecx), %ebx
        incl    %ecx
        subl    %ebx, %eax
        je      1b
2:      popl    %ebx
        popl    %edi
        popl    %esi
        ret
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, @function
strlen:
        movl    4(%esp), %edx
        movl    %edx, %eax
1:      cmpb    $0, (%eax)
        je      2f
        incl    %eax
        jmp     1b
2:      subl    %edx, %eax
        ret
        .size   strlen, .-strlen

        .section .note.GNU-stack,"",@progbits
