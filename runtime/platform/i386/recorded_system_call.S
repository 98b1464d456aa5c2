// SystemCallRecordingSuccess on i386 (runtime/platform/recorded_system_call.hpp). Between
// SystemCallReturned and SuccessRecorded the result is in eax and the byte's address in edi, which
// the system call leaves alone. Made with int $0x80, not through the vDSO entry: a signal delivered
// as the call returns must find the program counter here.

#include "runtime/platform/assembly.h"

        .globl  SystemCallReturned
        .globl  SuccessRecorded
        ROUTINE(SystemCallRecordingSuccess)
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    16(%esp), %eax
        movl    20(%esp), %ebx
        movl    24(%esp), %ecx
        movl    28(%esp), %edx
        movl    32(%esp), %esi
        movl    36(%esp), %edi
        int     $0x80
SystemCallReturned:
        testl   %eax, %eax
        js      1f
        movb    $1, (%edi)
SuccessRecorded:
1:      popl    %edi
        popl    %esi
        popl    %ebx
        ret
        END_ROUTINE(SystemCallRecordingSuccess)

        NO_EXECUTABLE_STACK
