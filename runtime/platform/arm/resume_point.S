// SaveResumePoint(point) returns 0 and keeps in point what the routine that called it needs to
// go on: its stack pointer, the return address and the registers a call preserves.
// ResumeAt(point) makes that call of SaveResumePoint return a second time, with 1. The routine
// that saved the point must still be running.
//
// Layout of a point: return address (lr), stack pointer, r4 to r11 (fp), then, where the
// floating-point registers exist (armhf, not armel), d8 to d15.

        .syntax unified
        .arm
        .text
        .globl  SaveResumePoint
        .type   SaveResumePoint, %function
SaveResumePoint:
        .cfi_startproc
        str     lr, [r0, #0]
        str     sp, [r0, #4]
        add     ip, r0, #8
        stm     ip, {r4-r11}
#if defined(__ARM_FP)
        add     ip, r0, #40
        vstm    ip, {d8-d15}
#endif
        mov     r0, #0
        bx      lr
        .cfi_endproc
        .size   SaveResumePoint, .-SaveResumePoint

        .globl  ResumeAt
        .type   ResumeAt, %function
ResumeAt:
        .cfi_startproc
        add     ip, r0, #8
        ldm     ip, {r4-r11}
#if defined(__ARM_FP)
        add     ip, r0, #40
        vldm    ip, {d8-d15}
#endif
        ldr     sp, [r0, #4]
        ldr     lr, [r0, #0]
        mov     r0, #1
        bx      lr
        .cfi_endproc
        .size   ResumeAt, .-ResumeAt

        .section .note.GNU-stack,"",%progbits
