// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: return address (x30), stack pointer, x29, x19 to x28, d8 to d15.

        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, %function
SaveResumePoint:
        .cfi_startproc
        mov     x9, sp
        stp     x30, x9, [x0, #0]
        stp     x29, x19, [x0, #16]
        stp     x20, x21, [x0, #32]
        stp     x22, x23, [x0, #48]
        stp     x24, x25, [x0, #64]
        stp     x26, x27, [x0, #80]
        str     x28, [x0, #96]
        stp     d8, d9, [x0, #104]
        stp     d10, d11, [x0, #120]
        stp     d12, d13, [x0, #136]
        stp     d14, d15, [x0, #152]
        mov     w0, #0
        ret
        .cfi_endproc
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, %function
ResumeAt:
        .cfi_startproc
        ldp     x30, x9, [x0, #0]
        ldp     x29, x19, [x0, #16]
        ldp     x20, x21, [x0, #32]
        ldp     x22, x23, [x0, #48]
        ldp     x24, x25, [x0, #64]
        ldp     x26, x27, [x0, #80]
        ldr     x28, [x0, #96]
        ldp     d8, d9, [x0, #104]
        ldp     d10, d11, [x0, #120]
        ldp     d12, d13, [x0, #136]
        ldp     d14, d15, [x0, #152]
        mov     sp, x9
        mov     w0, #1
        ret
        .cfi_endproc
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",%progbits
