// SystemCallRecordingSuccess on riscv64 (runtime/platform/recorded_system_call.hpp). The result
// comes back in a0, which also carries the first argument, so the byte's address moves to t0 before
// the call: between SystemCallReturned and SuccessRecorded the result is in a0 and the address in
// t0, which the kernel leaves alone across ecall.

#include "runtime/platform/assembly.h"

        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        mv      t0, a5
        mv      a7, a0
        mv      a0, a1
        mv      a1, a2
        mv      a2, a3
        mv      a3, a4
        ecall
SystemCallReturned:
        bltz    a0, 1f
        li      t1, 1
        sb      t1, 0(t0)
SuccessRecorded:
1:      ret
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
