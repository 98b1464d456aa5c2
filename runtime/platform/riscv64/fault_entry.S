// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in a0, the faulting instruction's address in a1 and the frame (s0) in a2, and writes
// nothing into the interrupted stack. Here, with the kernel's saved context restored and gone,
// the faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it.
//
// A routine that calls nothing keeps ra in its register: its frame holds only the caller's s0,
// at -8, where other frames hold the return address. Such a frame is told by that word, which
// is a frame address, above the stack pointer, and not a code address, below it. For it a whole
// record (the caller's s0, then ra) is made here below the stack pointer, and the frame handed on
// is the one above that record, so that the backtrace goes on into the caller.

#include "runtime/platform/assembly.h"

        ROUTINE(EnterHandleRunTimeError)
        andi    sp, sp, -16
        bgeu    sp, a2, 1f  // no frame above the stack pointer: nothing to read
        ld      t0, -8(a2)
        bltu    t0, sp, 1f  // a return address: a whole frame record
        addi    sp, sp, -16
        sd      t0, 0(sp)
        sd      ra, 8(sp)
        addi    a2, sp, 16
1:      mv      ra, a1
        tail    HandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
