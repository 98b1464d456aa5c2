// _start: where the kernel starts the program. The initial stack holds the argument count, the
// argument vector and, after its null, the environment vector; main gets the three and never
// returns (it runs ProcessEntry). First the global pointer is set, through which the linker may
// reach small data with a single instruction.

        .text
        .globl  _start
        .type   _start, @function
        .ent    _start
_start:
        .cfi_startproc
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
        .size   _start, .-_start

        .section .note.GNU-stack,"",@progbits
