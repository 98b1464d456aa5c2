// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry).

        .text
        .globl  _start
        .type   _start, @function
_start:
        .cfi_startproc
        .cfi_undefined %rip
        xorl    %ebp, %ebp  // the outermost frame
        movq    (%rsp), %rdi
        leaq    8(%rsp), %rsi
        leaq    16(%rsp,%rdi,8), %rdx
        andq    $-16, %rsp
        call    main
        ud2
        .cfi_endproc
        .size   _start, .-_start

        .section .note.GNU-stack,"",@progbits
