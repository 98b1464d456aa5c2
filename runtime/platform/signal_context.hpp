#pragma once

// What the fault handler reads and changes in the context that the kernel saved at a fault.
// The register layout comes from saved_registers.hpp of each processor's folder.

#include <cstdint>

namespace runtime::platform {

// The address of the faulting instruction and the frame that was current at the fault.
std::uintptr_t FaultingInstruction(void* context);
const void* FaultingFrame(void* context);

// Reads the x87 status word saved with the context into statusWord and clears its exception
// flags (the low 8 bits) there, so that the exception is no longer pending when the thread goes
// on. False when the context holds no floating-point state.
bool TakeSavedStatusWord(void* context, unsigned& statusWord);

// Completes SystemCallRecordingSuccess (recorded_system_call.hpp) when the signal came between
// its system call and its store: with the program counter between the two labels and a result
// >= 0, the call has succeeded, and the byte is set as the routine would have set it.
void RecordInterruptedSuccess(void* context);

// Makes the interrupted thread go on at EnterHandleRunTimeError with the code, the faulting
// instruction's address and the frame in registers, and with the processor state a call expects
// (on x86, the direction flag clear). Writes nothing but the saved registers.
void ContinueInHandleRunTimeError(void* context, int code);

}  // namespace runtime::platform

extern "C" {
// The stub of fault_entry.S.
void EnterHandleRunTimeError();
// The signal-return trampoline of signal_return.S.
void RestoreAfterSignal();
}
