// SystemCallRecordingSuccess on aarch64 (runtime/platform/recorded_system_call.hpp). The result
// comes back in x0, which also carries the first argument, so the byte's address moves to x9 before
// the call: between SystemCallReturned and SuccessRecorded the result is in x0 and the address in
// x9, which the kernel leaves alone across svc.

#include "runtime/platform/assembly.h"

        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        mov     x9, x5
        mov     x8, x0
        mov     x0, x1
        mov     x1, x2
        mov     x2, x3
        mov     x3, x4
        svc     #0
SystemCallReturned:
        tbnz    x0, #63, 1f
        mov     w10, #1
        strb    w10, [x9]
SuccessRecorded:
1:      ret
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
