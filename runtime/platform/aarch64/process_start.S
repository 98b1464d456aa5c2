// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). The stack pointer is 16-byte aligned already.

#include "runtime/platform/assembly.h"

        UNWOUND_ROUTINE(_start)
        .cfi_undefined x30
        mov     x29, #0  // the outermost frame
        mov     x30, #0
        ldr     x0, [sp]
        add     x1, sp, #8
        add     x2, x1, x0, lsl #3
        add     x2, x2, #8
        bl      main
        udf     #0
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
