// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.

        .text
        .globl  ProcessEntry
        .type   ProcessEntry, @function
ProcessEntry:
        .cfi_startproc
        addi    sp, sp, -32
        .cfi_def_cfa_offset 32
        sd      ra, 24(sp)
        sd      s0, 16(sp)
        sd      s1, 8(sp)
        .cfi_offset ra, -8
        .cfi_offset s0, -16
        .cfi_offset s1, -24
        addi    s0, sp, 32
        mv      s1, a3  // the routine, kept across StartUp
        sext.w  a0, a0
        lla     t0, StartValues
        sd      a0, 0(t0)
        sd      a1, 8(t0)
        sd      a2, 16(t0)
        call    StartUp
        // Clear the frame link: every backtrace ends at the routine's own frame, whose return
        // address leads back here.
        li      s0, 0
        jalr    s1
        call    ExitSequence
        unimp
        .cfi_endproc
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",@progbits
