// SystemCallRecordingSuccess on s390x (runtime/platform/recorded_system_call.hpp). The sixth
// argument, the byte's address, comes on the stack (160 above the stack pointer, behind the frame
// area); it is kept in r0, which the kernel leaves alone across svc, while the number goes to r1
// and the arguments to r2 to r5. Between SystemCallReturned and SuccessRecorded the result is in r2
// and the address in r0.

#include "runtime/platform/assembly.h"

        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        lg      %r0, 160(%r15)
        lgr     %r1, %r2
        lgr     %r2, %r3
        lgr     %r3, %r4
        lgr     %r4, %r5
        lgr     %r5, %r6
        svc     0
SystemCallReturned:
        ltgr    %r2, %r2
        jl      1f
        lgr     %r1, %r0  // r0 cannot address: as a base register it means none
        mvi     0(%r1), 1
SuccessRecorded:
1:      br      %r14
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
