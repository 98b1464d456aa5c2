// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry).

        .text
        .globl  _start
        .type   _start, @function
_start:
        .cfi_startproc
        .cfi_undefined %eip
        xorl    %ebp, %ebp  // the outermost frame
        movl    (%esp), %eax
        leal    4(%esp), %ecx
        leal    8(%esp,%eax,4), %edx
        andl    $-16, %esp
        subl    $4, %esp  // the three arguments end 16-byte aligned at the call
        pushl   %edx
        pushl   %ecx
        pushl   %eax
        call    main
        ud2
        .cfi_endproc
        .size   _start, .-_start

        .section .note.GNU-stack,"",@progbits
