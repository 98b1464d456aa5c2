#pragma once

// Where the kernel's saved context on ppc64 keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used): the general registers, then the
// instruction address, the machine state, the original r3, CTR, LR, XER and CR.

#include <sys/ucontext.h>

namespace runtime::platform {

using SavedRegister = unsigned long;

inline constexpr int kSavedInstruction = 32;
inline constexpr int kSavedCondition = 38;
// CR0's summary-overflow bit, by which the kernel flags a failed system call.
inline constexpr SavedRegister kCallFailed = 0x10000000;

inline SavedRegister& InstructionRegister(mcontext_t& saved) {
  return saved.gp_regs[kSavedInstruction];
}

// The stack pointer: a routine's frame starts with its back chain there (fault_entry.S).
inline SavedRegister& FrameRegister(mcontext_t& saved) {
  return saved.gp_regs[1];
}

// The result of recorded_system_call.S's call, as the kernel left it: r3, an error number while
// CR0 flags a failure, negated then as the routine itself would.
inline SavedRegister ResultRegister(mcontext_t& saved) {
  const SavedRegister result = saved.gp_regs[3];
  return (saved.gp_regs[kSavedCondition] & kCallFailed) != 0 ? 0 - result : result;
}

// Where recorded_system_call.S keeps the address of the byte it sets: r31.
inline SavedRegister& RecordRegister(mcontext_t& saved) {
  return saved.gp_regs[31];
}

// The registers in which fault_entry.S expects the code, the faulting address and the frame:
// r3, r4 and r5.
inline SavedRegister& EntryRegister(mcontext_t& saved, int which) {
  return saved.gp_regs[3 + which];
}

}  // namespace runtime::platform
