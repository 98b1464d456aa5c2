// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in eax, the faulting instruction's address in edx and the frame in ecx, and writes
// nothing into the interrupted stack, since the kernel's saved context lies right below it.
// Here, with that context restored and gone, the arguments and the faulting address (as return
// address) are pushed, so that HandleRunTimeError runs as if the faulting instruction had
// called it.

#include "runtime/platform/assembly.h"

        ROUTINE(EnterHandleRunTimeError)
        andl    $-16, %esp
        subl    $4, %esp  // the three arguments end 16-byte aligned
        pushl   %ecx
        pushl   %edx
        pushl   %eax
        pushl   %edx
        jmp     HandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
