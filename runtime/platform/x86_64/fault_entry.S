// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in rdi, the faulting instruction's address in rsi and the frame in rdx, and writes
// nothing into the interrupted stack, since the kernel's saved context can lie right below it.
// Here, with that context restored and gone, the faulting address is pushed as a return
// address, so that HandleRunTimeError runs as if the faulting instruction had called it.

#include "runtime/platform/assembly.h"

        ROUTINE(EnterHandleRunTimeError)
        leaq    -128(%rsp), %rsp  // the interrupted routine's red zone stays as it was
        andq    $-16, %rsp
        pushq   %rsi
        jmp     HandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
