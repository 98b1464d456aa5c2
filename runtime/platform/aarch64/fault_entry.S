// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in x0, the faulting instruction's address in x1 and the frame in x2, and writes nothing
// into the interrupted stack. Here, with the kernel's saved context restored and gone, the
// faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it.

#include "runtime/platform/assembly.h"

        ROUTINE(EnterHandleRunTimeError)
        mov     x30, x1
        mov     x9, sp
        and     sp, x9, #-16
        b       HandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
