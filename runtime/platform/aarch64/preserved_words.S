// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on aarch64: x19 to x28, x29, then the low 64 bits of d8 to d15, then the stack
// pointer (20 words). The stack pointer must stay 16-byte aligned: stackOffset is rounded up.
//
// Frame: x29, x30 at 0; x19 to x28 at 16; d8 to d15 at 96; seen and fill at 160.

        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, %function
CallWithPreservedWordsFilled:
        stp     x29, x30, [sp, #-176]!
        stp     x19, x20, [sp, #16]
        stp     x21, x22, [sp, #32]
        stp     x23, x24, [sp, #48]
        stp     x25, x26, [sp, #64]
        stp     x27, x28, [sp, #80]
        stp     d8, d9, [sp, #96]
        stp     d10, d11, [sp, #112]
        stp     d12, d13, [sp, #128]
        stp     d14, d15, [sp, #144]
        stp     x2, x1, [sp, #160]
        mov     x9, sp
        str     x9, [x2, #152]  // the stack pointer before the call, kept in seen until after it
        add     x3, x3, #15
        and     x3, x3, #-16
        mov     x10, x0
        add     x19, x1, #0
        add     x20, x1, #16
        add     x21, x1, #32
        add     x22, x1, #48
        add     x23, x1, #64
        add     x24, x1, #80
        add     x25, x1, #96
        add     x26, x1, #112
        add     x27, x1, #128
        add     x28, x1, #144
        add     x29, x1, #160
        add     x9, x1, #176
        fmov    d8, x9
        add     x9, x1, #192
        fmov    d9, x9
        add     x9, x1, #208
        fmov    d10, x9
        add     x9, x1, #224
        fmov    d11, x9
        add     x9, x1, #240
        fmov    d12, x9
        add     x9, x1, #256
        fmov    d13, x9
        add     x9, x1, #272
        fmov    d14, x9
        add     x9, x1, #288
        fmov    d15, x9
        sub     sp, sp, x3
        str     x3, [sp, #-16]!
        blr     x10
        ldr     x3, [sp], #16
        add     sp, sp, x3
        ldp     x2, x1, [sp, #160]  // seen, fill
        stp     x19, x20, [x2, #0]
        stp     x21, x22, [x2, #16]
        stp     x23, x24, [x2, #32]
        stp     x25, x26, [x2, #48]
        stp     x27, x28, [x2, #64]
        str     x29, [x2, #80]
        stp     d8, d9, [x2, #88]
        stp     d10, d11, [x2, #104]
        stp     d12, d13, [x2, #120]
        stp     d14, d15, [x2, #136]
        ldr     x9, [x2, #152]
        mov     x10, sp
        sub     x10, x10, x9
        add     x10, x10, x1
        add     x10, x10, #304  // 16 * 19
        str     x10, [x2, #152]
        ldp     x19, x20, [sp, #16]
        ldp     x21, x22, [sp, #32]
        ldp     x23, x24, [sp, #48]
        ldp     x25, x26, [sp, #64]
        ldp     x27, x28, [sp, #80]
        ldp     d8, d9, [sp, #96]
        ldp     d10, d11, [sp, #112]
        ldp     d12, d13, [sp, #128]
        ldp     d14, d15, [sp, #144]
        ldp     x29, x30, [sp], #176
        mov     x0, #20
        ret
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",%progbits
