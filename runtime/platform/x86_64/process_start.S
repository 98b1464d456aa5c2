// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry).

#include "runtime/platform/assembly.h"

        UNWOUND_ROUTINE(_start)
        .cfi_undefined %rip
        xorl    %ebp, %ebp  // the outermost frame
        movq    (%rsp), %rdi
        leaq    8(%rsp), %rsi
        leaq    16(%rsp,%rdi,8), %rdx
        andq    $-16, %rsp
        call    main
        ud2
        END_UNWOUND_ROUTINE(_start)

        NO_EXECUTABLE_STACK
