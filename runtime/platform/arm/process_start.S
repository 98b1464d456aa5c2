// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). The call wants the stack pointer 8-byte aligned.

#include "runtime/platform/assembly.h"

        .syntax unified
        .arm
        UNWOUND_ROUTINE(_start)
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
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
