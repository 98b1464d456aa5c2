// SystemCallRecordingSuccess(number, first, second, third, fourth, succeeded): the system call,
// and on success the byte *succeeded set to 1 (see recorded_system_call.hpp). The call number
// goes to r7, which the routine keeps for its caller; the fourth argument and the byte's address
// come on the stack. The result comes back in r0: between SystemCallReturned and SuccessRecorded
// the result is in r0 and the address in ip, which the kernel leaves alone across svc.
// The fault handler reads both there (RecordInterruptedSuccess, through saved_registers.hpp's
// ResultRegister and RecordRegister) when a signal finds the program counter in that window: the
// call is made and may have succeeded, its success not yet stored.

        .syntax unified
        .arm
        .text
        .globl  SystemCallRecordingSuccess
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        .type   SystemCallRecordingSuccess, %function
SystemCallRecordingSuccess:
        ldr     ip, [sp, #4]  // succeeded
        push    {r7}
        mov     r7, r0
        mov     r0, r1
        mov     r1, r2
        mov     r2, r3
        ldr     r3, [sp, #4]  // fourth
        svc     #0
SystemCallReturned:
        cmp     r0, #0
        blt     1f
        mov     r1, #1
        strb    r1, [ip]
SuccessRecorded:
1:      pop     {r7}
        bx      lr
        .size   SystemCallRecordingSuccess, .-SystemCallRecordingSuccess

        .section .note.GNU-stack,"",%progbits
