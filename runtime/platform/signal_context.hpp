#pragma once

// What the fault handler reads and changes in the context that the kernel saved at a fault.
// The register layout comes from saved_registers.hpp of each processor's folder.

#include <cstdint>

#include "runtime/platform/floating_point_fault.hpp"

namespace runtime::platform {

// The cause of the SIGFPE whose context this is, as the processor's saved state tells it (the
// x87 status word on x86; nothing elsewhere, where floating-point exceptions do not trap). Clears
// the exception in the saved state, so that it is no longer pending when the thread goes on.
FloatingPointFault TakeFloatingPointFault(void* context);

// Completes SystemCallRecordingSuccess (recorded_system_call.hpp) when the signal came between
// its system call and its store: with the program counter between the two labels and a result
// >= 0, the call has succeeded, and the byte is set as the routine would have set it.
void RecordInterruptedSuccess(void* context);

// Makes the interrupted thread go on at EnterHandleRunTimeError with the code, the faulting
// instruction's address and the frame in registers, and with the processor state a call expects
// (on x86, the direction flag clear). Writes nothing but the saved registers. The signal's
// information (the kernel's siginfo record) names the faulting instruction where the saved
// context does not (saved_registers.hpp's FaultingInstruction, on s390x).
void ContinueInHandleRunTimeError(void* context, const void* information, int code);

}  // namespace runtime::platform

extern "C" {
// The stub of fault_entry.S.
void EnterHandleRunTimeError();
// The signal-return trampoline of signal_return.S, on the processors whose kernel takes one
// (kSignalRestorerTaken in system_call_names.hpp).
void RestoreAfterSignal();
}
