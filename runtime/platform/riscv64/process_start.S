// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). First the global pointer is set, which the linker may use to
// reach data near it with a single instruction.

#include "runtime/platform/assembly.h"

        UNWOUND_ROUTINE(_start)
        .cfi_undefined ra
        .option push
        .option norelax
        lla     gp, __global_pointer$
        .option pop
        li      s0, 0  // the outermost frame
        li      ra, 0
        ld      a0, 0(sp)
        addi    a1, sp, 8
        slli    a2, a0, 3
        add     a2, a2, a1
        addi    a2, a2, 8
        andi    sp, sp, -16
        call    main
        unimp
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
