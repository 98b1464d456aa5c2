// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain, a byte at a time; the
// program moves a few hundred bytes per launch. None has a frame of its own: each ends with a
// traceback table that says so, for the fault entry (fault_entry.S).

        .abiversion 2
        .macro  routine_end name
        .long   0
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        .size   \name, .-\name
        .endm

        .text
        .globl  memcpy
        .type   memcpy, @function
memcpy:
        li      6, 0
1:      cmpld   6, 5
        beqlr
        lbzx    7, 4, 6
        stbx    7, 3, 6
        addi    6, 6, 1
        b       1b
        routine_end memcpy

        .globl  memmove
        .type   memmove, @function
memmove:
        subf    6, 4, 3
        cmpld   6, 5
        bge     memcpy  // the target does not start inside the source: copy from the start
1:      cmpldi  5, 0  // else from the end
        beqlr
        addi    5, 5, -1
        lbzx    7, 4, 5
        stbx    7, 3, 5
        b       1b
        routine_end memmove

        .globl  memset
        .type   memset, @function
memset:
        li      6, 0
1:      cmpld   6, 5
        beqlr
        stbx    4, 3, 6
        addi    6, 6, 1
        b       1b
        routine_end memset

        .globl  memcmp
        .type   memcmp, @function
memcmp:
        li      6, 0
1:      cmpld   6, 5
        beq     2f
        lbzx    7, 3, 6
        lbzx    8, 4, 6
        addi    6, 6, 1
        subf.   7, 8, 7
        beq     1b
        extsw   3, 7
        blr
2:      li      3, 0
        blr
        routine_end memcmp

        .globl  strlen
        .type   strlen, @function
strlen:
        mr      4, 3
1:      lbz     5, 0(4)
        addi    4, 4, 1
        cmpwi   5, 0
        bne     1b
        subf    3, 3, 4
        addi    3, 3, -1
        blr
        routine_end strlen

        .section .note.GNU-stack,"",@progbits
