// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain, a byte at a time; the
// program moves a few hundred bytes per launch.
//
// Here also __aeabi_idiv0 and __aeabi_ldiv0: ARMv7-A has no division instruction, and the
// compiler's division routines (libgcc's __aeabi_idiv and the like) call one of these on a
// division by zero and return what it returns as the quotient. libgcc's own raise SIGFPE through
// the C library's raise, which the program does not have: these return 0, so that a division by
// zero gives 0 as on aarch64, and does not trap.

        .syntax unified
        .arm
        .text
        .globl  memcpy
        .type   memcpy, %function
memcpy:
        mov     ip, r0
1:      subs    r2, r2, #1
        ldrbhs  r3, [r1], #1
        strbhs  r3, [ip], #1
        bhs     1b
        bx      lr
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, %function
memmove:
        sub     r3, r0, r1
        cmp     r3, r2
        bhs     memcpy  // the target does not start inside the source: from the start
1:      subs    r2, r2, #1  // else from the end
        ldrbhs  r3, [r1, r2]
        strbhs  r3, [r0, r2]
        bhs     1b
        bx      lr
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, %function
memset:
        mov     ip, r0
1:      subs    r2, r2, #1
        strbhs  r1, [ip], #1
        bhs     1b
        bx      lr
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, %function
memcmp:
1:      subs    r2, r2, #1
        blo     2f
        ldrb    r3, [r0], #1
        ldrb    ip, [r1], #1
        cmp     r3, ip
        beq     1b
        sub     r0, r3, ip
        bx      lr
2:      mov     r0, #0
        bx      lr
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, %function
strlen:
        mov     r1, r0
1:      ldrb    r2, [r1], #1
        cmp     r2, #0
        bne     1b
        sub     r0, r1, r0
        sub     r0, r0, #1
        bx      lr
        .size   strlen, .-strlen

        .globl  __aeabi_idiv0
        .type   __aeabi_idiv0, %function
__aeabi_idiv0:
        mov     r0, #0
        bx      lr
        .size   __aeabi_idiv0, .-__aeabi_idiv0

        .globl  __aeabi_ldiv0
        .type   __aeabi_ldiv0, %function
__aeabi_ldiv0:
        mov     r0, #0
        mov     r1, #0
        bx      lr
        .size   __aeabi_ldiv0, .-__aeabi_ldiv0

        .section .note.GNU-stack,"",%progbits
