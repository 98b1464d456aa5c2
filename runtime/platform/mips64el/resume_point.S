// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: return address (ra), stack pointer, frame pointer (fp), global pointer (gp),
// s0 to s7, f24 to f31 (all eight preserved under the 64-bit ABI, each 64 bits wide).

        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, @function
        .ent    SaveResumePoint
SaveResumePoint:
        .cfi_startproc
        sd      $ra, 0($a0)
        sd      $sp, 8($a0)
        sd      $fp, 16($a0)
        sd      $gp, 24($a0)
        sd      $s0, 32($a0)
        sd      $s1, 40($a0)
        sd      $s2, 48($a0)
        sd      $s3, 56($a0)
        sd      $s4, 64($a0)
        sd      $s5, 72($a0)
        sd      $s6, 80($a0)
        sd      $s7, 88($a0)
        sdc1    $f24, 96($a0)
        sdc1    $f25, 104($a0)
        sdc1    $f26, 112($a0)
        sdc1    $f27, 120($a0)
        sdc1    $f28, 128($a0)
        sdc1    $f29, 136($a0)
        sdc1    $f30, 144($a0)
        sdc1    $f31, 152($a0)
        move    $v0, $zero
        jr      $ra
        .cfi_endproc
        .end    SaveResumePoint
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, @function
        .ent    ResumeAt
ResumeAt:
        .cfi_startproc
        ld      $ra, 0($a0)
        ld      $sp, 8($a0)
        ld      $fp, 16($a0)
        ld      $gp, 24($a0)
        ld      $s0, 32($a0)
        ld      $s1, 40($a0)
        ld      $s2, 48($a0)
        ld      $s3, 56($a0)
        ld      $s4, 64($a0)
        ld      $s5, 72($a0)
        ld      $s6, 80($a0)
        ld      $s7, 88($a0)
        ldc1    $f24, 96($a0)
        ldc1    $f25, 104($a0)
        ldc1    $f26, 112($a0)
        ldc1    $f27, 120($a0)
        ldc1    $f28, 128($a0)
        ldc1    $f29, 136($a0)
        ldc1    $f30, 144($a0)
        ldc1    $f31, 152($a0)
        li      $v0, 1
        jr      $ra
        .cfi_endproc
        .end    ResumeAt
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",@progbits
