// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on mips64el (N64): s0 to s7, fp, then the bits of f24 to f31, then the stack
// pointer (18 words). gp, which a call preserves too, is left out: the program sets it once, at
// its start, and reaches small data through it. The stack pointer must stay 16-byte aligned:
// stackOffset is rounded up.
//
// Frame: ra at 0; fp at 8; s0 to s7 at 16; f24 to f31 at 80; seen at 144, fill at 152.

        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
        .ent    CallWithPreservedWordsFilled
CallWithPreservedWordsFilled:
        daddiu  $sp, $sp, -160
        sd      $ra, 0($sp)
        sd      $fp, 8($sp)
        sd      $s0, 16($sp)
        sd      $s1, 24($sp)
        sd      $s2, 32($sp)
        sd      $s3, 40($sp)
        sd      $s4, 48($sp)
        sd      $s5, 56($sp)
        sd      $s6, 64($sp)
        sd      $s7, 72($sp)
        sdc1    $f24, 80($sp)
        sdc1    $f25, 88($sp)
        sdc1    $f26, 96($sp)
        sdc1    $f27, 104($sp)
        sdc1    $f28, 112($sp)
        sdc1    $f29, 120($sp)
        sdc1    $f30, 128($sp)
        sdc1    $f31, 136($sp)
        sd      $a2, 144($sp)  // seen
        sd      $a1, 152($sp)  // fill
        sd      $sp, 136($a2)  // the stack pointer before the call, kept in seen until after it
        daddiu  $a3, $a3, 15
        li      $t0, -16
        and     $a3, $a3, $t0
        move    $t9, $a0
        daddiu  $s0, $a1, 0
        daddiu  $s1, $a1, 16
        daddiu  $s2, $a1, 32
        daddiu  $s3, $a1, 48
        daddiu  $s4, $a1, 64
        daddiu  $s5, $a1, 80
        daddiu  $s6, $a1, 96
        daddiu  $s7, $a1, 112
        daddiu  $fp, $a1, 128
        daddiu  $t0, $a1, 144
        dmtc1   $t0, $f24
        daddiu  $t0, $a1, 160
        dmtc1   $t0, $f25
        daddiu  $t0, $a1, 176
        dmtc1   $t0, $f26
        daddiu  $t0, $a1, 192
        dmtc1   $t0, $f27
        daddiu  $t0, $a1, 208
        dmtc1   $t0, $f28
        daddiu  $t0, $a1, 224
        dmtc1   $t0, $f29
        daddiu  $t0, $a1, 240
        dmtc1   $t0, $f30
        daddiu  $t0, $a1, 256
        dmtc1   $t0, $f31
        dsubu   $sp, $sp, $a3
        daddiu  $sp, $sp, -16
        sd      $a3, 0($sp)
        jalr    $t9
        ld      $a3, 0($sp)
        daddiu  $sp, $sp, 16
        daddu   $sp, $sp, $a3
        ld      $a2, 144($sp)
        ld      $a1, 152($sp)
        sd      $s0, 0($a2)
        sd      $s1, 8($a2)
        sd      $s2, 16($a2)
        sd      $s3, 24($a2)
        sd      $s4, 32($a2)
        sd      $s5, 40($a2)
        sd      $s6, 48($a2)
        sd      $s7, 56($a2)
        sd      $fp, 64($a2)
        sdc1    $f24, 72($a2)
        sdc1    $f25, 80($a2)
        sdc1    $f26, 88($a2)
        sdc1    $f27, 96($a2)
        sdc1    $f28, 104($a2)
        sdc1    $f29, 112($a2)
        sdc1    $f30, 120($a2)
        sdc1    $f31, 128($a2)
        ld      $t1, 136($a2)
        dsubu   $t2, $sp, $t1
        daddu   $t2, $t2, $a1
        daddiu  $t2, $t2, 272  // 16 * 17
        sd      $t2, 136($a2)
        ld      $ra, 0($sp)
        ld      $fp, 8($sp)
        ld      $s0, 16($sp)
        ld      $s1, 24($sp)
        ld      $s2, 32($sp)
        ld      $s3, 40($sp)
        ld      $s4, 48($sp)
        ld      $s5, 56($sp)
        ld      $s6, 64($sp)
        ld      $s7, 72($sp)
        ldc1    $f24, 80($sp)
        ldc1    $f25, 88($sp)
        ldc1    $f26, 96($sp)
        ldc1    $f27, 104($sp)
        ldc1    $f28, 112($sp)
        ldc1    $f29, 120($sp)
        ldc1    $f30, 128($sp)
        ldc1    $f31, 136($sp)
        daddiu  $sp, $sp, 160
        li      $v0, 18
        jr      $ra
        .end    CallWithPreservedWordsFilled
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
