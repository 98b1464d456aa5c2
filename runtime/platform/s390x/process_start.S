// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). Below them _start lays the outermost frame area: its back chain
// 0 ends every walk of the chain, and main keeps its registers there.

#include "runtime/platform/assembly.h"

        UNWOUND_ROUTINE(_start)
        .cfi_undefined %r14
        lg      %r2, 0(%r15)
        la      %r3, 8(%r15)
        sllg    %r4, %r2, 3
        la      %r4, 8(%r4, %r3)
        aghi    %r15, -160
        nill    %r15, 0xfff8
        xc      0(8, %r15), 0(%r15)  // the outermost back chain
        brasl   %r14, main
        .word   0  // an illegal instruction: main does not return
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
