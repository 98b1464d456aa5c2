// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: return address (LR) at 0, stack pointer (r1) at 8, TOC pointer (r2) at 16,
// CR at 24 (of which CR2 to CR4 are preserved), r14 to r31 at 32, f14 to f31 at 176, v20 to v31
// at 320 (16 bytes each, stored with the VSX instructions that take any alignment: the point is
// aligned to 8 only).

        .abiversion 2
        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, @function
SaveResumePoint:
        .cfi_startproc
        mflr    0
        std     0, 0(3)
        std     1, 8(3)
        std     2, 16(3)
        mfcr    0
        std     0, 24(3)
        std     14, 32(3)
        std     15, 40(3)
        std     16, 48(3)
        std     17, 56(3)
        std     18, 64(3)
        std     19, 72(3)
        std     20, 80(3)
        std     21, 88(3)
        std     22, 96(3)
        std     23, 104(3)
        std     24, 112(3)
        std     25, 120(3)
        std     26, 128(3)
        std     27, 136(3)
        std     28, 144(3)
        std     29, 152(3)
        std     30, 160(3)
        std     31, 168(3)
        stfd    14, 176(3)
        stfd    15, 184(3)
        stfd    16, 192(3)
        stfd    17, 200(3)
        stfd    18, 208(3)
        stfd    19, 216(3)
        stfd    20, 224(3)
        stfd    21, 232(3)
        stfd    22, 240(3)
        stfd    23, 248(3)
        stfd    24, 256(3)
        stfd    25, 264(3)
        stfd    26, 272(3)
        stfd    27, 280(3)
        stfd    28, 288(3)
        stfd    29, 296(3)
        stfd    30, 304(3)
        stfd    31, 312(3)
        li      9, 320
        stxvd2x 52, 3, 9  // v20
        li      9, 336
        stxvd2x 53, 3, 9  // v21
        li      9, 352
        stxvd2x 54, 3, 9  // v22
        li      9, 368
        stxvd2x 55, 3, 9  // v23
        li      9, 384
        stxvd2x 56, 3, 9  // v24
        li      9, 400
        stxvd2x 57, 3, 9  // v25
        li      9, 416
        stxvd2x 58, 3, 9  // v26
        li      9, 432
        stxvd2x 59, 3, 9  // v27
        li      9, 448
        stxvd2x 60, 3, 9  // v28
        li      9, 464
        stxvd2x 61, 3, 9  // v29
        li      9, 480
        stxvd2x 62, 3, 9  // v30
        li      9, 496
        stxvd2x 63, 3, 9  // v31
        li      3, 0
        blr
        .long   0  // traceback table: no frame of its own, the return address in LR
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        .cfi_endproc
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, @function
ResumeAt:
        .cfi_startproc
        ld      0, 0(3)
        mtlr    0
        ld      1, 8(3)
        ld      2, 16(3)
        ld      0, 24(3)
        mtcrf   0x38, 0  // CR2, CR3, CR4
        ld      14, 32(3)
        ld      15, 40(3)
        ld      16, 48(3)
        ld      17, 56(3)
        ld      18, 64(3)
        ld      19, 72(3)
        ld      20, 80(3)
        ld      21, 88(3)
        ld      22, 96(3)
        ld      23, 104(3)
        ld      24, 112(3)
        ld      25, 120(3)
        ld      26, 128(3)
        ld      27, 136(3)
        ld      28, 144(3)
        ld      29, 152(3)
        ld      30, 160(3)
        ld      31, 168(3)
        lfd     14, 176(3)
        lfd     15, 184(3)
        lfd     16, 192(3)
        lfd     17, 200(3)
        lfd     18, 208(3)
        lfd     19, 216(3)
        lfd     20, 224(3)
        lfd     21, 232(3)
        lfd     22, 240(3)
        lfd     23, 248(3)
        lfd     24, 256(3)
        lfd     25, 264(3)
        lfd     26, 272(3)
        lfd     27, 280(3)
        lfd     28, 288(3)
        lfd     29, 296(3)
        lfd     30, 304(3)
        lfd     31, 312(3)
        li      9, 320
        lxvd2x  52, 3, 9  // v20
        li      9, 336
        lxvd2x  53, 3, 9  // v21
        li      9, 352
        lxvd2x  54, 3, 9  // v22
        li      9, 368
        lxvd2x  55, 3, 9  // v23
        li      9, 384
        lxvd2x  56, 3, 9  // v24
        li      9, 400
        lxvd2x  57, 3, 9  // v25
        li      9, 416
        lxvd2x  58, 3, 9  // v26
        li      9, 432
        lxvd2x  59, 3, 9  // v27
        li      9, 448
        lxvd2x  60, 3, 9  // v28
        li      9, 464
        lxvd2x  61, 3, 9  // v29
        li      9, 480
        lxvd2x  62, 3, 9  // v30
        li      9, 496
        lxvd2x  63, 3, 9  // v31
        li      3, 1
        blr
        .long   0
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        .cfi_endproc
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",@progbits
