// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain, a byte at a time; the
// program moves a few hundred bytes per launch.

        .text
        .globl  memcpy
        .type   memcpy, %function
memcpy:
        mov     x3, #0
1:      cmp     x3, x2
        b.eq    2f
        ldrb    w4, [x1, x3]
        strb    w4, [x0, x3]
        add     x3, x3, #1
        b       1b
2:      ret
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, %function
memmove:
        sub     x3, x0, x1
        cmp     x3, x2
        b.hs    memcpy  // the target does not start inside the source: copy from the start
1:      cbz     x2, 2f  // else from the end
        sub     x2, x2, #1
        ldrb    w4, [x1, x2]
        strb    w4, [x0, x2]
        b       1b
2:      ret
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, %function
memset:
        mov     x3, #0
1:      cmp     x3, x2
        b.eq    2f
        strb    w1, [x0, x3]
        add     x3, x3, #1
        b       1b
2:      ret
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, %function
memcmp:
        mov     x3, #0
1:      cmp     x3, x2
        b.eq    2f
        ldrb    w4, [x0, x3]
        ldrb    w5, [x1, x3]
        add     x3, x3, #1
        subs    w4, w4, w5
        b.eq    1b
        mov     w0, w4
        ret
2:      mov     w0, #0
        ret
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, %function
strlen:
        mov     x1, x0
1:      ldrb    w2, [x1], #1
        cbnz    w2, 1b
        sub     x0, x1, x0
        sub     x0, x0, #1
        ret
        .size   strlen, .-strlen

        .section .note.GNU-stack,"",%progbits
