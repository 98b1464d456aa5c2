// SystemCallRecordingSuccess on x86-64 (runtime/platform/recorded_system_call.hpp). Between
// SystemCallReturned and SuccessRecorded the result is in rax and the byte's address in r9, which
// the system call leaves alone.

#include "runtime/platform/assembly.h"

        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        movq    %rdi, %rax
        movq    %rsi, %rdi
        movq    %rdx, %rsi
        movq    %rcx, %rdx
        movq    %r8, %r10
        syscall
SystemCallReturned:
        testq   %rax, %rax
        js      1f
        movb    $1, (%r9)
SuccessRecorded:
1:      ret
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
