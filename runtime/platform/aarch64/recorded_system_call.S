// SystemCallRecordingSuccess(number, first, second, third, fourth, succeeded): the system call,
// and on success the byte *succeeded set to 1 (see recorded_system_call.hpp). The result comes
// back in x0, which also carries the first argument, so the byte's address moves to x9 before
// the call: between SystemCallReturned and SuccessRecorded the result is in x0 and the address in
// x9, which the kernel leaves alone across svc.
// The fault handler reads both there (RecordInterruptedSuccess, through saved_registers.hpp's
// ResultRegister and RecordRegister) when a signal finds the program counter in that window: the
// call is made and may have succeeded, its success not yet stored.

        .text
        .globl  SystemCallRecordingSuccess
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        .type   SystemCallRecordingSuccess, %function
SystemCallRecordingSuccess:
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
        .size   SystemCallRecordingSuccess, .-SystemCallRecordingSuccess

        .section .note.GNU-stack,"",%progbits
