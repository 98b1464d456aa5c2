// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.

        .text
        .globl  ProcessEntry
        .type   ProcessEntry, %function
ProcessEntry:
        .cfi_startproc
        stp     x29, x30, [sp, #-32]!
        .cfi_def_cfa_offset 32
        .cfi_offset x29, -32
        .cfi_offset x30, -24
        mov     x29, sp
        str     x19, [sp, #16]
        .cfi_offset x19, -16
        mov     x19, x3  // the routine, kept across StartUp
        sxtw    x0, w0
        adrp    x9, StartValues
        add     x9, x9, :lo12:StartValues
        stp     x0, x1, [x9]
        str     x2, [x9, #16]
        bl      StartUp
        // Clear the frame link: every backtrace ends at the routine's own frame, whose return
        // address leads back here.
        mov     x29, #0
        blr     x19
        bl      ExitSequence
        udf     #0
        .cfi_endproc
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",%progbits
