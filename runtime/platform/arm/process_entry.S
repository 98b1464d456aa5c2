// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.

        .syntax unified
        .arm
        .text
        .globl  ProcessEntry
        .type   ProcessEntry, %function
ProcessEntry:
        .cfi_startproc
        push    {r4, r5, fp, lr}  // 16 bytes: the stack stays 8-byte aligned
        .cfi_def_cfa_offset 16
        .cfi_offset r4, -16
        .cfi_offset fp, -8
        .cfi_offset lr, -4
        add     fp, sp, #12
        mov     r4, r3  // the routine, kept across StartUp
        ldr     ip, =StartValues
        stm     ip, {r0, r1, r2}
        bl      StartUp
        // Clear the frame link: every backtrace ends at the routine's own frame, whose return
        // address leads back here.
        mov     fp, #0
        blx     r4
        bl      ExitSequence
        udf     #0
        .cfi_endproc
        .ltorg
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",%progbits
