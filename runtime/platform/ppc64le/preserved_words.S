// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on ppc64: r14 to r31 (r31 the frame pointer), then the bits of f14 to f31, then
// the first doubleword of v20 to v31, then the stack pointer (49 words). The stack pointer must
// stay 16-byte aligned: stackOffset is rounded up. Below the moved stack pointer lies a frame of
// 48 bytes for routine to keep its return address in; its back chain is the filled frame pointer,
// as the frame record of the other processors holds the filled frame register, and the offset
// waits at 32.
//
// Frame (544 bytes): back chain at 0, r14 to r31 at 32, f14 to f31 at 176, v20 to v31 at 320,
// seen at 512, fill at 520; the return address in the caller's LR save word.

        .abiversion 2
        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
CallWithPreservedWordsFilled:
        mflr    0
        std     0, 16(1)
        stdu    1, -544(1)
        std     14, 32(1)
        std     15, 40(1)
        std     16, 48(1)
        std     17, 56(1)
        std     18, 64(1)
        std     19, 72(1)
        std     20, 80(1)
        std     21, 88(1)
        std     22, 96(1)
        std     23, 104(1)
        std     24, 112(1)
        std     25, 120(1)
        std     26, 128(1)
        std     27, 136(1)
        std     28, 144(1)
        std     29, 152(1)
        std     30, 160(1)
        std     31, 168(1)
        stfd    14, 176(1)
        stfd    15, 184(1)
        stfd    16, 192(1)
        stfd    17, 200(1)
        stfd    18, 208(1)
        stfd    19, 216(1)
        stfd    20, 224(1)
        stfd    21, 232(1)
        stfd    22, 240(1)
        stfd    23, 248(1)
        stfd    24, 256(1)
        stfd    25, 264(1)
        stfd    26, 272(1)
        stfd    27, 280(1)
        stfd    28, 288(1)
        stfd    29, 296(1)
        stfd    30, 304(1)
        stfd    31, 312(1)
        li      9, 320
        stxvd2x 52, 1, 9  // v20
        li      9, 336
        stxvd2x 53, 1, 9  // v21
        li      9, 352
        stxvd2x 54, 1, 9  // v22
        li      9, 368
        stxvd2x 55, 1, 9  // v23
        li      9, 384
        stxvd2x 56, 1, 9  // v24
        li      9, 400
        stxvd2x 57, 1, 9  // v25
        li      9, 416
        stxvd2x 58, 1, 9  // v26
        li      9, 432
        stxvd2x 59, 1, 9  // v27
        li      9, 448
        stxvd2x 60, 1, 9  // v28
        li      9, 464
        stxvd2x 61, 1, 9  // v29
        li      9, 480
        stxvd2x 62, 1, 9  // v30
        li      9, 496
        stxvd2x 63, 1, 9  // v31
        std     5, 512(1)  // seen
        std     4, 520(1)  // fill
        std     1, 384(5)  // the stack pointer before the call, kept in seen until after it
        mtctr   3
        mr      12, 3  // a routine's global entry computes its TOC pointer from r12
        addi    6, 6, 15
        clrrdi  6, 6, 4

        subf    9, 6, 1
        stdu    31, -48(9)
        std     6, 32(9)
        std     2, 24(9)
        mr      1, 9
        bctrl
        ld      2, 24(1)
        ld      6, 32(1)
        addi    1, 1, 48
        add     1, 1, 6
        ld      5, 512(1)  // seen
        ld      4, 520(1)  // fill

        ld      9, 384(5)
        subf    9, 9, 1
        add     9, 9, 4
        addi    9, 9, 768  // 16 * 48
        std     9, 384(5)

        addi    1, 1, 544
        ld      0, 16(1)
        mtlr    0
        li      3, 49
        blr
        .long   0
        .byte   0, 0, 0, 1, 0x80, 0, 0, 0  // traceback table: a frame, LR saved
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
