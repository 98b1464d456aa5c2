#pragma once

// A system call whose success is recorded so that a fault signal cannot come between the two:
// the routine of recorded_system_call.S, one per processor, and the labels the fault handler
// looks for.
//
// What each processor's recorded_system_call.S provides:
// - SystemCallRecordingSuccess(number, first, second, third, fourth, succeeded): makes system
//   call `number` with the four arguments through its own system-call instruction (not through a
//   shared entry such as a vDSO routine, where a signal would find the program counter outside
//   this routine), and when the result is >= 0 stores 1 into the byte *succeeded; returns the
//   result, or the negated error number.
// - SystemCallReturned: the label right after the system-call instruction, where the kernel
//   returns to user space and delivers pending signals.
// - SuccessRecorded: the label right after the store.
// - Between the two labels, the result stays in the register that ResultRegister of the
//   processor's saved_registers.hpp names, and the address of the byte in the one that
//   RecordRegister names. The fault handler reads both there (RecordInterruptedSuccess in
//   signal_context.hpp) when a signal finds the program counter in [SystemCallReturned,
//   SuccessRecorded): the call is made, its success perhaps not yet stored.

extern "C" {
long SystemCallRecordingSuccess(long number, long first, long second, long third, long fourth,
                                volatile bool* succeeded);
extern const char SystemCallReturned[];
extern const char SuccessRecorded[];
}
