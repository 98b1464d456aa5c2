// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on ppc64: r14 to r31 (r31 the frame pointer), then the bits of f14 to f31, then
// the first doubleword of v20 to v31, then CR2 to CR4, then the stack pointer (50 words). The
// condition fields have no room for a word's pattern: they get the bits of theirs that lie in
// them (fill + 16 * 48, masked to CR2 to CR4), and the word read back is the pattern plus what
// differs there. The stack pointer must stay 16-byte aligned: stackOffset is rounded up. Below the moved stack pointer lies a frame of
// 48 bytes for routine to keep its return address in; its back chain is the filled frame pointer,
// as the frame record of the other processors holds the filled frame register, and the offset
// waits at 32.
//
// Frame (544 bytes): back chain at 0, r14 to r31 at 32, f14 to f31 at 176, v20 to v31 at 320,
// seen at 512, fill at 520; the return address and the CR in the caller's LR and CR save words.

        .abiversion 2
        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
CallWithPreservedWordsFilled:
        mflr    0
        std     0, 16(1)
        mfcr    0
        stw     0, 8(1)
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
        std     1, 392(5)  // the stack pointer before the call, kept in seen until after it
        mtctr   3
        mr      12, 3  // a routine's global entry computes its TOC pointer from r12
        addi    6, 6, 15
        clrrdi  6, 6, 4
        addi    14, 4, 0
        addi    15, 4, 16
        addi    16, 4, 32
        addi    17, 4, 48
        addi    18, 4, 64
        addi    19, 4, 80
        addi    20, 4, 96
        addi    21, 4, 112
        addi    22, 4, 128
        addi    23, 4, 144
        addi    24, 4, 160
        addi    25, 4, 176
        addi    26, 4, 192
        addi    27, 4, 208
        addi    28, 4, 224
        addi    29, 4, 240
        addi    30, 4, 256
        addi    31, 4, 272
        addi    9, 4, 288
        mtvsrd  14, 9  // f14
        addi    9, 4, 304
        mtvsrd  15, 9  // f15
        addi    9, 4, 320
        mtvsrd  16, 9  // f16
        addi    9, 4, 336
        mtvsrd  17, 9  // f17
        addi    9, 4, 352
        mtvsrd  18, 9  // f18
        addi    9, 4, 368
        mtvsrd  19, 9  // f19
        addi    9, 4, 384
        mtvsrd  20, 9  // f20
        addi    9, 4, 400
        mtvsrd  21, 9  // f21
        addi    9, 4, 416
        mtvsrd  22, 9  // f22
        addi    9, 4, 432
        mtvsrd  23, 9  // f23
        addi    9, 4, 448
        mtvsrd  24, 9  // f24
        addi    9, 4, 464
        mtvsrd  25, 9  // f25
        addi    9, 4, 480
        mtvsrd  26, 9  // f26
        addi    9, 4, 496
        mtvsrd  27, 9  // f27
        addi    9, 4, 512
        mtvsrd  28, 9  // f28
        addi    9, 4, 528
        mtvsrd  29, 9  // f29
        addi    9, 4, 544
        mtvsrd  30, 9  // f30
        addi    9, 4, 560
        mtvsrd  31, 9  // f31
        addi    9, 4, 576
        mtvsrd  52, 9  // v20
        addi    9, 4, 592
        mtvsrd  53, 9  // v21
        addi    9, 4, 608
        mtvsrd  54, 9  // v22
        addi    9, 4, 624
        mtvsrd  55, 9  // v23
        addi    9, 4, 640
        mtvsrd  56, 9  // v24
        addi    9, 4, 656
        mtvsrd  57, 9  // v25
        addi    9, 4, 672
        mtvsrd  58, 9  // v26
        addi    9, 4, 688
        mtvsrd  59, 9  // v27
        addi    9, 4, 704
        mtvsrd  60, 9  // v28
        addi    9, 4, 720
        mtvsrd  61, 9  // v29
        addi    9, 4, 736
        mtvsrd  62, 9  // v30
        addi    9, 4, 752
        mtvsrd  63, 9  // v31
        addi    9, 4, 768
        rlwinm  9, 9, 0, 8, 19  // CR2 to CR4
        mtcrf   0x38, 9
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
        std     14, 0(5)
        std     15, 8(5)
        std     16, 16(5)
        std     17, 24(5)
        std     18, 32(5)
        std     19, 40(5)
        std     20, 48(5)
        std     21, 56(5)
        std     22, 64(5)
        std     23, 72(5)
        std     24, 80(5)
        std     25, 88(5)
        std     26, 96(5)
        std     27, 104(5)
        std     28, 112(5)
        std     29, 120(5)
        std     30, 128(5)
        std     31, 136(5)
        stfd    14, 144(5)
        stfd    15, 152(5)
        stfd    16, 160(5)
        stfd    17, 168(5)
        stfd    18, 176(5)
        stfd    19, 184(5)
        stfd    20, 192(5)
        stfd    21, 200(5)
        stfd    22, 208(5)
        stfd    23, 216(5)
        stfd    24, 224(5)
        stfd    25, 232(5)
        stfd    26, 240(5)
        stfd    27, 248(5)
        stfd    28, 256(5)
        stfd    29, 264(5)
        stfd    30, 272(5)
        stfd    31, 280(5)
        mfvsrd  9, 52  // v20
        std     9, 288(5)
        mfvsrd  9, 53  // v21
        std     9, 296(5)
        mfvsrd  9, 54  // v22
        std     9, 304(5)
        mfvsrd  9, 55  // v23
        std     9, 312(5)
        mfvsrd  9, 56  // v24
        std     9, 320(5)
        mfvsrd  9, 57  // v25
        std     9, 328(5)
        mfvsrd  9, 58  // v26
        std     9, 336(5)
        mfvsrd  9, 59  // v27
        std     9, 344(5)
        mfvsrd  9, 60  // v28
        std     9, 352(5)
        mfvsrd  9, 61  // v29
        std     9, 360(5)
        mfvsrd  9, 62  // v30
        std     9, 368(5)
        mfvsrd  9, 63  // v31
        std     9, 376(5)
        mfcr    9
        rlwinm  9, 9, 0, 8, 19
        addi    10, 4, 768  // 16 * 48
        rlwinm  10, 10, 0, 8, 19
        xor     9, 9, 10
        add     9, 9, 4
        addi    9, 9, 768
        std     9, 384(5)
        ld      9, 392(5)
        subf    9, 9, 1
        add     9, 9, 4
        addi    9, 9, 784  // 16 * 49
        std     9, 392(5)
        ld      14, 32(1)
        ld      15, 40(1)
        ld      16, 48(1)
        ld      17, 56(1)
        ld      18, 64(1)
        ld      19, 72(1)
        ld      20, 80(1)
        ld      21, 88(1)
        ld      22, 96(1)
        ld      23, 104(1)
        ld      24, 112(1)
        ld      25, 120(1)
        ld      26, 128(1)
        ld      27, 136(1)
        ld      28, 144(1)
        ld      29, 152(1)
        ld      30, 160(1)
        ld      31, 168(1)
        lfd     14, 176(1)
        lfd     15, 184(1)
        lfd     16, 192(1)
        lfd     17, 200(1)
        lfd     18, 208(1)
        lfd     19, 216(1)
        lfd     20, 224(1)
        lfd     21, 232(1)
        lfd     22, 240(1)
        lfd     23, 248(1)
        lfd     24, 256(1)
        lfd     25, 264(1)
        lfd     26, 272(1)
        lfd     27, 280(1)
        lfd     28, 288(1)
        lfd     29, 296(1)
        lfd     30, 304(1)
        lfd     31, 312(1)
        li      9, 320
        lxvd2x  52, 1, 9  // v20
        li      9, 336
        lxvd2x  53, 1, 9  // v21
        li      9, 352
        lxvd2x  54, 1, 9  // v22
        li      9, 368
        lxvd2x  55, 1, 9  // v23
        li      9, 384
        lxvd2x  56, 1, 9  // v24
        li      9, 400
        lxvd2x  57, 1, 9  // v25
        li      9, 416
        lxvd2x  58, 1, 9  // v26
        li      9, 432
        lxvd2x  59, 1, 9  // v27
        li      9, 448
        lxvd2x  60, 1, 9  // v28
        li      9, 464
        lxvd2x  61, 1, 9  // v29
        li      9, 480
        lxvd2x  62, 1, 9  // v30
        li      9, 496
        lxvd2x  63, 1, 9  // v31
        addi    1, 1, 544
        ld      0, 16(1)
        mtlr    0
        lwz     0, 8(1)
        mtcrf   0x38, 0
        li      3, 50
        blr
        .long   0
        .byte   0, 0, 0, 1, 0x80, 0, 0, 0  // traceback table: a frame, LR saved
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
