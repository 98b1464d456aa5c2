// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in r2, the faulting instruction's address in r3 and the stack pointer in r4, and writes
// nothing into the interrupted stack. Here, with the kernel's saved context restored and gone,
// the faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it, in the frame area of the routine that faulted.
//
// That routine's frame is the stack pointer it was called with, which its prologue left as the
// back chain at 0 of its own frame area. A routine that calls nothing may keep no frame area of
// its own; its fault is reported from its caller's frame on, the routine's own address first.

#include "runtime/platform/assembly.h"

        ROUTINE(EnterHandleRunTimeError)
        lgr     %r14, %r3
        lg      %r4, 0(%r4)
        jg      HandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
