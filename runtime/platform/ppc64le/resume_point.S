// SaveResumePoint and ResumeAt on 64-bit POWER (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        .abiversion 2
        UNWOUND_ROUTINE(SaveResumePoint)
        mflr    0
        std     0, RESUME_RETURN_ADDRESS(3)
        std     1, RESUME_STACK_POINTER(3)
        std     2, RESUME_TOC(3)
        mfcr    0
        std     0, RESUME_CONDITION(3)
        std     14, RESUME_REGISTERS(3)
        std     15, RESUME_REGISTERS+8(3)
        std     16, RESUME_REGISTERS+16(3)
        std     17, RESUME_REGISTERS+24(3)
        std     18, RESUME_REGISTERS+32(3)
        std     19, RESUME_REGISTERS+40(3)
        std     20, RESUME_REGISTERS+48(3)
        std     21, RESUME_REGISTERS+56(3)
        std     22, RESUME_REGISTERS+64(3)
        std     23, RESUME_REGISTERS+72(3)
        std     24, RESUME_REGISTERS+80(3)
        std     25, RESUME_REGISTERS+88(3)
        std     26, RESUME_REGISTERS+96(3)
        std     27, RESUME_REGISTERS+104(3)
        std     28, RESUME_REGISTERS+112(3)
        std     29, RESUME_REGISTERS+120(3)
        std     30, RESUME_REGISTERS+128(3)
        std     31, RESUME_REGISTERS+136(3)
        stfd    14, RESUME_FLOATING(3)
        stfd    15, RESUME_FLOATING+8(3)
        stfd    16, RESUME_FLOATING+16(3)
        stfd    17, RESUME_FLOATING+24(3)
        stfd    18, RESUME_FLOATING+32(3)
        stfd    19, RESUME_FLOATING+40(3)
        stfd    20, RESUME_FLOATING+48(3)
        stfd    21, RESUME_FLOATING+56(3)
        stfd    22, RESUME_FLOATING+64(3)
        stfd    23, RESUME_FLOATING+72(3)
        stfd    24, RESUME_FLOATING+80(3)
        stfd    25, RESUME_FLOATING+88(3)
        stfd    26, RESUME_FLOATING+96(3)
        stfd    27, RESUME_FLOATING+104(3)
        stfd    28, RESUME_FLOATING+112(3)
        stfd    29, RESUME_FLOATING+120(3)
        stfd    30, RESUME_FLOATING+128(3)
        stfd    31, RESUME_FLOATING+136(3)
        li      9, RESUME_VECTORS
        stxvd2x 52, 3, 9  // v20
        li      9, RESUME_VECTORS+16
        stxvd2x 53, 3, 9  // v21
        li      9, RESUME_VECTORS+32
        stxvd2x 54, 3, 9  // v22
        li      9, RESUME_VECTORS+48
        stxvd2x 55, 3, 9  // v23
        li      9, RESUME_VECTORS+64
        stxvd2x 56, 3, 9  // v24
        li      9, RESUME_VECTORS+80
        stxvd2x 57, 3, 9  // v25
        li      9, RESUME_VECTORS+96
        stxvd2x 58, 3, 9  // v26
        li      9, RESUME_VECTORS+112
        stxvd2x 59, 3, 9  // v27
        li      9, RESUME_VECTORS+128
        stxvd2x 60, 3, 9  // v28
        li      9, RESUME_VECTORS+144
        stxvd2x 61, 3, 9  // v29
        li      9, RESUME_VECTORS+160
        stxvd2x 62, 3, 9  // v30
        li      9, RESUME_VECTORS+176
        stxvd2x 63, 3, 9  // v31
        li      3, 0
        blr
        .long   0  // traceback table: no frame of its own, the return address in LR
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        ld      0, RESUME_RETURN_ADDRESS(3)
        mtlr    0
        ld      1, RESUME_STACK_POINTER(3)
        ld      2, RESUME_TOC(3)
        ld      0, RESUME_CONDITION(3)
        mtcrf   0x38, 0  // CR2, CR3, CR4
        ld      14, RESUME_REGISTERS(3)
        ld      15, RESUME_REGISTERS+8(3)
        ld      16, RESUME_REGISTERS+16(3)
        ld      17, RESUME_REGISTERS+24(3)
        ld      18, RESUME_REGISTERS+32(3)
        ld      19, RESUME_REGISTERS+40(3)
        ld      20, RESUME_REGISTERS+48(3)
        ld      21, RESUME_REGISTERS+56(3)
        ld      22, RESUME_REGISTERS+64(3)
        ld      23, RESUME_REGISTERS+72(3)
        ld      24, RESUME_REGISTERS+80(3)
        ld      25, RESUME_REGISTERS+88(3)
        ld      26, RESUME_REGISTERS+96(3)
        ld      27, RESUME_REGISTERS+104(3)
        ld      28, RESUME_REGISTERS+112(3)
        ld      29, RESUME_REGISTERS+120(3)
        ld      30, RESUME_REGISTERS+128(3)
        ld      31, RESUME_REGISTERS+136(3)
        lfd     14, RESUME_FLOATING(3)
        lfd     15, RESUME_FLOATING+8(3)
        lfd     16, RESUME_FLOATING+16(3)
        lfd     17, RESUME_FLOATING+24(3)
        lfd     18, RESUME_FLOATING+32(3)
        lfd     19, RESUME_FLOATING+40(3)
        lfd     20, RESUME_FLOATING+48(3)
        lfd     21, RESUME_FLOATING+56(3)
        lfd     22, RESUME_FLOATING+64(3)
        lfd     23, RESUME_FLOATING+72(3)
        lfd     24, RESUME_FLOATING+80(3)
        lfd     25, RESUME_FLOATING+88(3)
        lfd     26, RESUME_FLOATING+96(3)
        lfd     27, RESUME_FLOATING+104(3)
        lfd     28, RESUME_FLOATING+112(3)
        lfd     29, RESUME_FLOATING+120(3)
        lfd     30, RESUME_FLOATING+128(3)
        lfd     31, RESUME_FLOATING+136(3)
        li      9, RESUME_VECTORS
        lxvd2x  52, 3, 9  // v20
        li      9, RESUME_VECTORS+16
        lxvd2x  53, 3, 9  // v21
        li      9, RESUME_VECTORS+32
        lxvd2x  54, 3, 9  // v22
        li      9, RESUME_VECTORS+48
        lxvd2x  55, 3, 9  // v23
        li      9, RESUME_VECTORS+64
        lxvd2x  56, 3, 9  // v24
        li      9, RESUME_VECTORS+80
        lxvd2x  57, 3, 9  // v25
        li      9, RESUME_VECTORS+96
        lxvd2x  58, 3, 9  // v26
        li      9, RESUME_VECTORS+112
        lxvd2x  59, 3, 9  // v27
        li      9, RESUME_VECTORS+128
        lxvd2x  60, 3, 9  // v28
        li      9, RESUME_VECTORS+144
        lxvd2x  61, 3, 9  // v29
        li      9, RESUME_VECTORS+160
        lxvd2x  62, 3, 9  // v30
        li      9, RESUME_VECTORS+176
        lxvd2x  63, 3, 9  // v31
        li      3, 1
        blr
        .long   0
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
