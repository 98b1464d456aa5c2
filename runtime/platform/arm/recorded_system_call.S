// SystemCallRecordingSuccess on 32-bit ARM (runtime/platform/recorded_system_call.hpp). The call
// number goes to r7, which the routine keeps for its caller; the fourth argument and the byte's
// address come on the stack. The result comes back in r0: between SystemCallReturned and
// SuccessRecorded the result is in r0 and the address in ip, which the kernel leaves alone across
// svc.

#include "runtime/platform/assembly.h"

        .syntax unified
        .arm
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        ldr     ip, [sp, #4]  // succeeded
        push    {r7}
        mov     r7, r0
        mov     r0, r1
        mov     r1, r2
        mov     r2, r3
        ldr     r3, [sp, #4]  // fourth
        svc     #0
SystemCallReturned:
        cmp     r0, #0
        blt     1f
        mov     r1, #1
        strb    r1, [ip]
SuccessRecorded:
1:      pop     {r7}
        bx      lr
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
