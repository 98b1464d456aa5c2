// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons. Small and plain, a byte at a time; the
// program moves a few hundred bytes per launch.

        .text
        .globl  memcpy
        .type   memcpy, @function
memcpy:
        lghi    %r1, 0
1:      cgr     %r1, %r4
        je      2f
        llc     %r0, 0(%r1, %r3)
        stc     %r0, 0(%r1, %r2)
        aghi    %r1, 1
        j       1b
2:      br      %r14
        .size   memcpy, .-memcpy

        .globl  memmove
        .type   memmove, @function
memmove:
        lgr     %r1, %r2
        sgr     %r1, %r3
        clgr    %r1, %r4
        jhe     memcpy  // the target does not start inside the source: copy from the start
1:      ltgr    %r4, %r4  // else from the end
        je      2f
        aghi    %r4, -1
        llc     %r0, 0(%r4, %r3)
        stc     %r0, 0(%r4, %r2)
        j       1b
2:      br      %r14
        .size   memmove, .-memmove

        .globl  memset
        .type   memset, @function
memset:
        lghi    %r1, 0
1:      cgr     %r1, %r4
        je      2f
        stc     %r3, 0(%r1, %r2)
        aghi    %r1, 1
        j       1b
2:      br      %r14
        .size   memset, .-memset

        .globl  memcmp
        .type   memcmp, @function
memcmp:
        lghi    %r1, 0
1:      cgr     %r1, %r4
        je      2f
        llc     %r0, 0(%r1, %r2)
        llc     %r5, 0(%r1, %r3)
        aghi    %r1, 1
        sr      %r0, %r5
        je      1b
        lgfr    %r2, %r0
        br      %r14
2:      lghi    %r2, 0
        br      %r14
        .size   memcmp, .-memcmp

        .globl  strlen
        .type   strlen, @function
strlen:
        lgr     %r1, %r2
1:      cli     0(%r1), 0
        je      2f
        aghi    %r1, 1
        j       1b
2:      sgr     %r1, %r2
        lgr     %r2, %r1
        br      %r14
        .size   strlen, .-strlen

        .section .note.GNU-stack,"",@progbits
