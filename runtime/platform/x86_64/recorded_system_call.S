// SystemCallRecordingSuccess(number, first, second, third, fourth, succeeded): the system call,
// and on success the byte *succeeded set to 1 (see recorded_system_call.hpp). Between
// SystemCallReturned and SuccessRecorded the result is in rax and the byte's address in r9, which
// the system call leaves alone.
// The fault handler reads both there (RecordInterruptedSuccess, through saved_registers.hpp's
// ResultRegister and RecordRegister) when a signal finds the program counter in that window: the
// call is made and may have succeeded, its success not yet stored.

        .text
        .globl  SystemCallRecordingSuccess
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        .type   SystemCallRecordingSuccess, @function
SystemCallRecordingSuccess:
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
        .size   SystemCallRecordingSuccess, .-SystemCallRecordingSuccess

        .section .note.GNU-stack,"",@progbits
