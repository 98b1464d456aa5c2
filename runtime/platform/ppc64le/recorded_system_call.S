// SystemCallRecordingSuccess on 64-bit POWER (runtime/platform/recorded_system_call.hpp). The
// kernel may change r0 and r4 to r12 across sc, so the byte's address goes into r31, which it
// leaves alone; the caller's r31 waits in the protected zone below the stack pointer, which a
// signal frame leaves alone. Between SystemCallReturned and SuccessRecorded the result is in r3, an
// error number while CR0's summary-overflow bit flags a failure (saved_registers.hpp's
// ResultRegister reads both), and the address in r31.

#include "runtime/platform/assembly.h"

        .abiversion 2
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        std     31, -8(1)
        mr      31, 8
        mr      0, 3
        mr      3, 4
        mr      4, 5
        mr      5, 6
        mr      6, 7
        sc
SystemCallReturned:
        bso     1f
        li      9, 1
        stb     9, 0(31)
SuccessRecorded:
        ld      31, -8(1)
        blr
1:      neg     3, 3  // the error as -errno
        ld      31, -8(1)
        blr
        .long   0  // traceback table: no frame of its own, the return address in LR
        .byte   0, 0, 0, 0, 0, 0, 0, 0
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
