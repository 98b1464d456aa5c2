// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). First the global pointer is set, through which the linker may
// reach small data with a single instruction.

#include "runtime/platform/assembly.h"

        .text
        .ent    _start
        UNWOUND_ROUTINE(_start)
        .cfi_undefined $ra
        dla     $gp, _gp
        move    $fp, $zero  // the outermost frame
        move    $ra, $zero
        ld      $a0, 0($sp)
        daddiu  $a1, $sp, 8
        dsll    $a2, $a0, 3
        daddu   $a2, $a2, $a1
        daddiu  $a2, $a2, 8
        li      $t0, -16
        and     $sp, $sp, $t0
        jal     main
        break
        .cfi_endproc
        .end    _start
        END_ROUTINE(_start)

        NO_EXECUTABLE_STACK
