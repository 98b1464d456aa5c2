// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in r0, the faulting instruction's address in r1 and the frame (fp) in r2, and writes
// nothing into the interrupted stack. Here, with the kernel's saved context restored and gone,
// the faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it.
//
// A routine that calls nothing keeps lr in its register: its frame holds only the caller's fp,
// at 0, where other frames hold the return address. Such a frame is told by that word, which is
// a frame address, above the stack pointer, and not a code address, below it. For it a whole
// record (the caller's fp, then lr) is made here below the stack pointer, and the frame handed on
// is the one above that record, so that the backtrace goes on into the caller.

#include "runtime/platform/assembly.h"

        .syntax unified
        .arm
        ROUTINE(EnterHandleRunTimeError)
        bic     ip, sp, #7
        mov     sp, ip
        cmp     r2, sp
        bls     1f  // no frame above the stack pointer: nothing to read
        ldr     r3, [r2]
        cmp     r3, sp
        blo     1f  // a return address: a whole frame record
        sub     sp, sp, #8
        str     r3, [sp]
        str     lr, [sp, #4]
        add     r2, sp, #4
1:      mov     lr, r1
        b       HandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
