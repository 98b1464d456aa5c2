// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on 32-bit ARM: r4 to r11 (r11 is the frame pointer), then, where the
// floating-point registers exist (armhf), s16 to s31, the halves of d8 to d15, then the stack
// pointer: 25 words on armhf, 9 on armel. A call wants the stack pointer 8-byte aligned:
// stackOffset is rounded up.
//
// Frame: seen at 0, fill at 4; d8 to d15 above them (armhf); then r4 to r11 and lr.

#if defined(__ARM_FP)
#define FLOAT_WORDS 16
#else
#define FLOAT_WORDS 0
#endif
#define STACK_WORD (8 + FLOAT_WORDS)

        .syntax unified
        .arm
        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, %function
CallWithPreservedWordsFilled:
        push    {r4-r11, lr}
#if defined(__ARM_FP)
        vpush   {d8-d15}
#endif
        sub     sp, sp, #12
        str     r2, [sp]  // seen
        str     r1, [sp, #4]  // fill
        str     sp, [r2, #STACK_WORD * 4]  // the stack pointer before the call, kept in seen
        add     r3, r3, #7
        bic     r3, r3, #7
        mov     ip, r0
        add     r4, r1, #0
        add     r5, r1, #16
        add     r6, r1, #32
        add     r7, r1, #48
        add     r8, r1, #64
        add     r9, r1, #80
        add     r10, r1, #96
        add     r11, r1, #112
#if defined(__ARM_FP)
        add     r0, r1, #128
        vmov    s16, r0
        add     r0, r1, #144
        vmov    s17, r0
        add     r0, r1, #160
        vmov    s18, r0
        add     r0, r1, #176
        vmov    s19, r0
        add     r0, r1, #192
        vmov    s20, r0
        add     r0, r1, #208
        vmov    s21, r0
        add     r0, r1, #224
        vmov    s22, r0
        add     r0, r1, #240
        vmov    s23, r0
        add     r0, r1, #256
        vmov    s24, r0
        add     r0, r1, #272
        vmov    s25, r0
        add     r0, r1, #288
        vmov    s26, r0
        add     r0, r1, #304
        vmov    s27, r0
        add     r0, r1, #320
        vmov    s28, r0
        add     r0, r1, #336
        vmov    s29, r0
        add     r0, r1, #352
        vmov    s30, r0
        add     r0, r1, #368
        vmov    s31, r0
#endif
        sub     sp, sp, r3
        sub     sp, sp, #8
        str     r3, [sp]
        blx     ip
        ldr     r3, [sp]
        add     sp, sp, #8
        add     sp, sp, r3
        ldr     r2, [sp]  // seen
        ldr     r1, [sp, #4]  // fill
        stm     r2, {r4-r11}
#if defined(__ARM_FP)
        add     r0, r2, #32
        vstm    r0, {s16-s31}
#endif
        ldr     r0, [r2, #STACK_WORD * 4]
        sub     r3, sp, r0
        add     r3, r3, r1
        add     r3, r3, #STACK_WORD * 16
        str     r3, [r2, #STACK_WORD * 4]
        add     sp, sp, #12
#if defined(__ARM_FP)
        vpop    {d8-d15}
#endif
        pop     {r4-r11, lr}
        mov     r0, #STACK_WORD + 1
        bx      lr
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",%progbits
