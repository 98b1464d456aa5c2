// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain, a byte at a time; the
// program moves a few hundred bytes per launch.

        .text
        .globl  memcpy
        .type   memcpy, @function
memcpy:
        mv      t0, a0
1:      beqz    a2, 2f
        lbu     t1, 0(a1)
        sb      t1, 0(t0)
        addi    a1, a1, 1
        addi    t0, t0, 1
        addi    a2, a2, -1
        j       1b
2:      ret
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, @function
memmove:
        sub     t0, a0, a1
        bgeu    t0, a2, memcpy  // the target does not start inside the source: from the start
1:      beqz    a2, 2f  // else from the end
        addi    a2, a2, -1
        add     t1, a1, a2
        lbu     t1, 0(t1)
        add     t2, a0, a2
        sb      t1, 0(t2)
        j       1b
2:      ret
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, @function
memset:
        mv      t0, a0
1:      beqz    a2, 2f
        sb      a1, 0(t0)
        addi    t0, t0, 1
        addi    a2, a2, -1
        j       1b
2:      ret
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, @function
memcmp:
1:      beqz    a2, 2f
        lbu     t0, 0(a0)
        lbu     t1, 0(a1)
        addi    a0, a0, 1
        addi    a1, a1, 1
        addi    a2, a2, -1
        beq     t0, t1, 1b
        sub     a0, t0, t1
        ret
2:      li      a0, 0
        ret
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, @function
strlen:
        mv      t0, a0
1:      lbu     t1, 0(t0)
        addi    t0, t0, 1
        bnez    t1, 1b
        sub     a0, t0, a0
        addi    a0, a0, -1
        ret
        .size   strlen, .-strlen

        .section .note.GNU-stack,"",@progbits
