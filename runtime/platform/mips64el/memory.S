// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain, a byte at a time; the
// program moves a few hundred bytes per launch. The assembler fills the delay slots.

        .text
        .globl  memcpy
        .type   memcpy, @function
        .ent    memcpy
memcpy:
        move    $v0, $a0
        move    $t0, $a0
1:      beqz    $a2, 2f
        lbu     $t1, 0($a1)
        sb      $t1, 0($t0)
        daddiu  $a1, $a1, 1
        daddiu  $t0, $t0, 1
        daddiu  $a2, $a2, -1
        b       1b
2:      jr      $ra
        .end    memcpy
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, @function
        .ent    memmove
memmove:
        dsubu   $t0, $a0, $a1
        sltu    $t0, $t0, $a2
        beqz    $t0, memcpy  // the target does not start inside the source: from the start
        move    $v0, $a0
1:      beqz    $a2, 2f  // else from the end
        daddiu  $a2, $a2, -1
        daddu   $t1, $a1, $a2
        lbu     $t1, 0($t1)
        daddu   $t2, $a0, $a2
        sb      $t1, 0($t2)
        b       1b
2:      jr      $ra
        .end    memmove
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, @function
        .ent    memset
memset:
        move    $v0, $a0
        move    $t0, $a0
1:      beqz    $a2, 2f
        sb      $a1, 0($t0)
        daddiu  $t0, $t0, 1
        daddiu  $a2, $a2, -1
        b       1b
2:      jr      $ra
        .end    memset
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, @function
        .ent    memcmp
memcmp:
1:      beqz    $a2, 2f
        lbu     $t0, 0($a0)
        lbu     $t1, 0($a1)
        daddiu  $a0, $a0, 1
        daddiu  $a1, $a1, 1
        daddiu  $a2, $a2, -1
        beq     $t0, $t1, 1b
        dsubu   $v0, $t0, $t1
        jr      $ra
2:      move    $v0, $zero
        jr      $ra
        .end    memcmp
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, @function
        .ent    strlen
strlen:
        move    $t0, $a0
1:      lbu     $t1, 0($t0)
        daddiu  $t0, $t0, 1
        bnez    $t1, 1b
        dsubu   $v0, $t0, $a0
        daddiu  $v0, $v0, -1
        jr      $ra
        .end    strlen
        .size   strlen, .-strlen

        .section .note.GNU-stack,"",@progbits
