// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on riscv64: s0 (the frame pointer) to s11, then the bits of fs0 to fs11, then
// the stack pointer (25 words). The stack pointer must stay 16-byte aligned: stackOffset is
// rounded up.
//
// Frame: ra at 0; s0 to s11 at 8; fs0 to fs11 at 104; seen at 200, fill at 208.

        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
CallWithPreservedWordsFilled:
        addi    sp, sp, -224
        sd      ra, 0(sp)
        sd      s0, 8(sp)
        sd      s1, 16(sp)
        sd      s2, 24(sp)
        sd      s3, 32(sp)
        sd      s4, 40(sp)
        sd      s5, 48(sp)
        sd      s6, 56(sp)
        sd      s7, 64(sp)
        sd      s8, 72(sp)
        sd      s9, 80(sp)
        sd      s10, 88(sp)
        sd      s11, 96(sp)
        fsd     fs0, 104(sp)
        fsd     fs1, 112(sp)
        fsd     fs2, 120(sp)
        fsd     fs3, 128(sp)
        fsd     fs4, 136(sp)
        fsd     fs5, 144(sp)
        fsd     fs6, 152(sp)
        fsd     fs7, 160(sp)
        fsd     fs8, 168(sp)
        fsd     fs9, 176(sp)
        fsd     fs10, 184(sp)
        fsd     fs11, 192(sp)
        sd      a2, 200(sp)  // seen
        sd      a1, 208(sp)  // fill
        sd      sp, 192(a2)  // the stack pointer before the call, kept in seen until after it
        addi    a3, a3, 15
        andi    a3, a3, -16
        mv      t0, a0
        addi    s0, a1, 0
        addi    s1, a1, 16
        addi    s2, a1, 32
        addi    s3, a1, 48
        addi    s4, a1, 64
        addi    s5, a1, 80
        addi    s6, a1, 96
        addi    s7, a1, 112
        addi    s8, a1, 128
        addi    s9, a1, 144
        addi    s10, a1, 160
        addi    s11, a1, 176
        addi    t1, a1, 192
        fmv.d.x fs0, t1
        addi    t1, a1, 208
        fmv.d.x fs1, t1
        addi    t1, a1, 224
        fmv.d.x fs2, t1
        addi    t1, a1, 240
        fmv.d.x fs3, t1
        addi    t1, a1, 256
        fmv.d.x fs4, t1
        addi    t1, a1, 272
        fmv.d.x fs5, t1
        addi    t1, a1, 288
        fmv.d.x fs6, t1
        addi    t1, a1, 304
        fmv.d.x fs7, t1
        addi    t1, a1, 320
        fmv.d.x fs8, t1
        addi    t1, a1, 336
        fmv.d.x fs9, t1
        addi    t1, a1, 352
        fmv.d.x fs10, t1
        addi    t1, a1, 368
        fmv.d.x fs11, t1
        sub     sp, sp, a3
        addi    sp, sp, -16
        sd      a3, 0(sp)
        jalr    t0
        ld      a3, 0(sp)
        addi    sp, sp, 16
        add     sp, sp, a3
        ld      a2, 200(sp)
        ld      a1, 208(sp)
        sd      s0, 0(a2)
        sd      s1, 8(a2)
        sd      s2, 16(a2)
        sd      s3, 24(a2)
        sd      s4, 32(a2)
        sd      s5, 40(a2)
        sd      s6, 48(a2)
        sd      s7, 56(a2)
        sd      s8, 64(a2)
        sd      s9, 72(a2)
        sd      s10, 80(a2)
        sd      s11, 88(a2)
        fsd     fs0, 96(a2)
        fsd     fs1, 104(a2)
        fsd     fs2, 112(a2)
        fsd     fs3, 120(a2)
        fsd     fs4, 128(a2)
        fsd     fs5, 136(a2)
        fsd     fs6, 144(a2)
        fsd     fs7, 152(a2)
        fsd     fs8, 160(a2)
        fsd     fs9, 168(a2)
        fsd     fs10, 176(a2)
        fsd     fs11, 184(a2)
        ld      t1, 192(a2)
        sub     t2, sp, t1
        add     t2, t2, a1
        addi    t2, t2, 384  // 16 * 24
        sd      t2, 192(a2)
        ld      ra, 0(sp)
        ld      s0, 8(sp)
        ld      s1, 16(sp)
        ld      s2, 24(sp)
        ld      s3, 32(sp)
        ld      s4, 40(sp)
        ld      s5, 48(sp)
        ld      s6, 56(sp)
        ld      s7, 64(sp)
        ld      s8, 72(sp)
        ld      s9, 80(sp)
        ld      s10, 88(sp)
        ld      s11, 96(sp)
        fld     fs0, 104(sp)
        fld     fs1, 112(sp)
        fld     fs2, 120(sp)
        fld     fs3, 128(sp)
        fld     fs4, 136(sp)
        fld     fs5, 144(sp)
        fld     fs6, 152(sp)
        fld     fs7, 160(sp)
        fld     fs8, 168(sp)
        fld     fs9, 176(sp)
        fld     fs10, 184(sp)
        fld     fs11, 192(sp)
        addi    sp, sp, 224
        li      a0, 25
        ret
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
