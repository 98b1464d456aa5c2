// SystemCallRecordingSuccess(number, first, second, third, fourth, succeeded): the system call,
// and on success the byte *succeeded set to 1 (see recorded_system_call.hpp). Between
// SystemCallReturned and SuccessRecorded the result is in eax and the byte's address in edi,
// which the system call leaves alone. Made with int $0x80, not through the vDSO entry: a signal
// delivered as the call returns must find the program counter here.
// The fault handler reads both there (RecordInterruptedSuccess, through saved_registers.hpp's
// ResultRegister and RecordRegister) when a signal finds the program counter in that window: the
// call is made and may have succeeded, its success not yet stored.

        .text
        .globl  SystemCallRecordingSuccess
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        .type   SystemCallRecordingSuccess, @function
SystemCallRecordingSuccess:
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
        .size   SystemCallRecordingSuccess, .-SystemCallRecordingSuccess

        .section .note.GNU-stack,"",@progbits
