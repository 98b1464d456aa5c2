// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.
//
// Frame (48 bytes): back chain at 0, the TOC save word at 24, the caller's r31 at 40; the
// return address in the caller's LR save word.

        .abiversion 2
        .text
        .globl  ProcessEntry
        .type   ProcessEntry, @function
ProcessEntry:
        .cfi_startproc
        mflr    0
        std     0, 16(1)
        std     31, -8(1)
        stdu    1, -48(1)
        .cfi_def_cfa_offset 48
        .cfi_offset lr, 16
        .cfi_offset r31, -8
        mr      31, 6  // the routine, kept across StartUp
        extsw   3, 3
        addis   9, 2, StartValues@toc@ha
        addi    9, 9, StartValues@toc@l
        std     3, 0(9)
        std     4, 8(9)
        std     5, 16(9)
        bl      StartUp
        nop
        // Clear the frame link: every backtrace ends at the routine's record, which lies in this
        // frame, its return address leading back here.
        li      0, 0
        std     0, 0(1)
        std     2, 24(1)
        mtctr   31
        mr      12, 31  // a routine's global entry computes its TOC pointer from r12
        bctrl
        ld      2, 24(1)
        bl      ExitSequence
        nop
        trap
        .long   0
        .byte   0, 0, 0, 1, 0x80, 1, 0, 0  // traceback table: a frame, LR saved, r31 saved
        .cfi_endproc
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",@progbits
