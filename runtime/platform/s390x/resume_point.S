// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: r6 to r13, r14 (the return address), r15 (the stack pointer), f8 to f15.

        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, @function
SaveResumePoint:
        .cfi_startproc
        stmg    %r6, %r15, 0(%r2)
        std     %f8, 80(%r2)
        std     %f9, 88(%r2)
        std     %f10, 96(%r2)
        std     %f11, 104(%r2)
        std     %f12, 112(%r2)
        std     %f13, 120(%r2)
        std     %f14, 128(%r2)
        std     %f15, 136(%r2)
        lghi    %r2, 0
        br      %r14
        .cfi_endproc
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, @function
ResumeAt:
        .cfi_startproc
        ld      %f8, 80(%r2)
        ld      %f9, 88(%r2)
        ld      %f10, 96(%r2)
        ld      %f11, 104(%r2)
        ld      %f12, 112(%r2)
        ld      %f13, 120(%r2)
        ld      %f14, 128(%r2)
        ld      %f15, 136(%r2)
        lmg     %r6, %r15, 0(%r2)
        lghi    %r2, 1
        br      %r14
        .cfi_endproc
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",@progbits
