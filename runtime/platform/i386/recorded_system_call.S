// SystemCallRecordingSuccess(number, first, second, third, succeeded): the system call, and on
// success the byte *succeeded set to 1 (see recorded_system_call.hpp). Between SystemCallReturned
// and SuccessRecorded the result is in eax and the byte's address in esi, which the system call
// leaves alone. Made with int $0x80, not through the vDSO entry: a signal delivered as the call
// returns must find the program counter here.

        .text
        .globl  SystemCallRecordingSuccess
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        .type   SystemCallRecordingSuccess, @function
SystemCallRecordingSuccess:
        pushl   %ebx
        pushl   %esi
        movl    12(%esp), %eax
        movl    16(%esp), %ebx
        movl    20(%esp), %ecx
        movl    24(%esp), %edx
        movl    28(%esp), %esi
        int     $0x80
SystemCallReturned:
        testl   %eax, %eax
        js      1f
        movb    $1, (%esi)
SuccessRecorded:
1:      popl    %esi
        popl    %ebx
        ret
        .size   SystemCallRecordingSuccess, .-SystemCallRecordingSuccess

        .section .note.GNU-stack,"",@progbits
