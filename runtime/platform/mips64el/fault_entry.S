// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in a0, the faulting instruction's address in a1 and the frame (fp) in a2, and writes
// nothing into the interrupted stack but the frame record of a routine that calls nothing
// (PrepareEntry in saved_registers.hpp). Here, with the kernel's saved context restored and gone,
// the faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it.

#include "runtime/platform/assembly.h"

        .text
        .ent    EnterHandleRunTimeError
        ROUTINE(EnterHandleRunTimeError)
        li      $t0, -16
        and     $sp, $sp, $t0
        move    $ra, $a1
        j       HandleRunTimeError
        .end    EnterHandleRunTimeError
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
