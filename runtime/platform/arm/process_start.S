// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). The call wants the stack pointer 8-byte aligned.

        .syntax unified
        .arm
        .text
        .globl  _start
        .type   _start, %function
_start:
        .cfi_startproc
        .cfi_undefined lr
        mov     fp, #0  // the outermost frame
        mov     lr, #0
        ldr     r0, [sp]
        add     r1, sp, #4
        add     r2, r1, r0, lsl #2
        add     r2, r2, #4
        bic     ip, sp, #7
        mov     sp, ip
        bl      main
        udf     #0
        .cfi_endproc
        .size   _start, .-_start

        .section .note.GNU-stack,"",%progbits
