// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.

        .text
        .globl  ProcessEntry
        .type   ProcessEntry, @function
ProcessEntry:
        .cfi_startproc
        stmg    %r6, %r15, 48(%r15)
        .cfi_offset %r6, -112
        .cfi_offset %r14, -48
        .cfi_offset %r15, -40
        lgr     %r1, %r15
        aghi    %r15, -160
        .cfi_def_cfa_offset 320
        stg     %r1, 0(%r15)
        lgr     %r6, %r5  // the routine, kept across StartUp
        lgfr    %r2, %r2
        larl    %r1, StartValues
        stg     %r2, 0(%r1)
        stg     %r3, 8(%r1)
        stg     %r4, 16(%r1)
        brasl   %r14, StartUp
        // Clear the frame link: the routine's frame is this frame area, whose back chain becomes
        // 0, so every backtrace ends at the routine's own return address, which leads back here.
        xc      0(8, %r15), 0(%r15)
        basr    %r14, %r6
        brasl   %r14, ExitSequence
        .word   0  // an illegal instruction: ExitSequence does not return
        .cfi_endproc
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",@progbits
