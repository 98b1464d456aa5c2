// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset): see preserved_words.hpp.
// Preserved words on s390x: r6 to r13 (r11 is the frame pointer where GCC keeps one), then f8 to
// f15, then the stack pointer r15 (17 words). The stack pointer stays 8-byte aligned, as the ABI
// wants it: stackOffset is rounded up to 8.
//
// The caller's r6 to r15 go to its frame area at 48, as any routine saves them. Own frame area
// (240 bytes): back chain at 0, the caller's f8 to f15 at 160, seen at 224, fill at 232. The
// routine runs stackOffset bytes lower, in a frame area of 168 bytes whose word at 160 keeps
// stackOffset and whose back chain, the frame link a backtrace follows, is the filled frame
// pointer r11, as the frame link is a fill pattern on the other processors.

        .text
        .globl  CallWithPreservedWordsFilled
        .type   CallWithPreservedWordsFilled, @function
CallWithPreservedWordsFilled:
        stmg    %r6, %r15, 48(%r15)
        lgr     %r1, %r15
        aghi    %r15, -240
        stg     %r1, 0(%r15)
        std     %f8, 160(%r15)
        std     %f9, 168(%r15)
        std     %f10, 176(%r15)
        std     %f11, 184(%r15)
        std     %f12, 192(%r15)
        std     %f13, 200(%r15)
        std     %f14, 208(%r15)
        std     %f15, 216(%r15)
        stg     %r4, 224(%r15)
        stg     %r3, 232(%r15)
        stg     %r15, 128(%r4)  // the stack pointer before the call, kept in seen until after it
        aghi    %r5, 7
        nill    %r5, 0xfff8
        sgr     %r15, %r5
        aghi    %r15, -168
        stg     %r5, 160(%r15)
        la      %r1, 128(%r3)
        ldgr    %f8, %r1
        la      %r1, 144(%r3)
        ldgr    %f9, %r1
        la      %r1, 160(%r3)
        ldgr    %f10, %r1
        la      %r1, 176(%r3)
        ldgr    %f11, %r1
        la      %r1, 192(%r3)
        ldgr    %f12, %r1
        la      %r1, 208(%r3)
        ldgr    %f13, %r1
        la      %r1, 224(%r3)
        ldgr    %f14, %r1
        la      %r1, 240(%r3)
        ldgr    %f15, %r1
        lgr     %r1, %r2
        la      %r6, 0(%r3)
        la      %r7, 16(%r3)
        la      %r8, 32(%r3)
        la      %r9, 48(%r3)
        la      %r10, 64(%r3)
        la      %r11, 80(%r3)
        la      %r12, 96(%r3)
        la      %r13, 112(%r3)
        stg     %r11, 0(%r15)
        basr    %r14, %r1
        lg      %r5, 160(%r15)
        la      %r15, 168(%r15)
        agr     %r15, %r5
        lg      %r4, 224(%r15)  // seen
        lg      %r3, 232(%r15)  // fill
        stmg    %r6, %r13, 0(%r4)
        std     %f8, 64(%r4)
        std     %f9, 72(%r4)
        std     %f10, 80(%r4)
        std     %f11, 88(%r4)
        std     %f12, 96(%r4)
        std     %f13, 104(%r4)
        std     %f14, 112(%r4)
        std     %f15, 120(%r4)
        lgr     %r1, %r15
        sg      %r1, 128(%r4)
        agr     %r1, %r3
        aghi    %r1, 256  // 16 * 16
        stg     %r1, 128(%r4)
        ld      %f8, 160(%r15)
        ld      %f9, 168(%r15)
        ld      %f10, 176(%r15)
        ld      %f11, 184(%r15)
        ld      %f12, 192(%r15)
        ld      %f13, 200(%r15)
        ld      %f14, 208(%r15)
        ld      %f15, 216(%r15)
        lmg     %r6, %r15, 288(%r15)  // 240 + 48: the caller's frame area
        lghi    %r2, 17
        br      %r14
        .size   CallWithPreservedWordsFilled, .-CallWithPreservedWordsFilled

        .section .note.GNU-stack,"",@progbits
