// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). First the TOC pointer (r2) is set, through which compiled code
// reaches its data: the program is linked at a fixed address, so .TOC. is an absolute address.
// Then the outermost frame: 32 bytes, the least a frame has, its back chain 0, so that every
// routine can keep its return address in its caller's frame.

#include "runtime/platform/assembly.h"

        .abiversion 2
        UNWOUND_ROUTINE(_start)
        .cfi_undefined lr
        lis     2, .TOC.@ha
        addi    2, 2, .TOC.@l
        ld      3, 0(1)
        addi    4, 1, 8
        sldi    5, 3, 3
        add     5, 5, 4
        addi    5, 5, 8
        clrrdi  1, 1, 4
        li      0, 0
        stdu    0, -32(1)  // the outermost frame
        mtlr    0
        bl      main
        nop
        trap
        .long   0
        .byte   0, 0, 0, 0, 0x80, 0, 0, 0
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
