#pragma once

// Where the kernel's saved context on 32-bit ARM keeps what the fault handler reads and changes,
// as the C library's header lays it out (only the types are used).

#include <sys/ucontext.h>

namespace runtime::platform {

using SavedRegister = unsigned long;

inline SavedRegister& InstructionRegister(mcontext_t& saved) {
  return saved.arm_pc;
}

inline SavedRegister& FrameRegister(mcontext_t& saved) {
  return saved.arm_fp;
}

// Where recorded_system_call.S keeps the result and the address of the byte it sets: r0 and ip.
inline SavedRegister& ResultRegister(mcontext_t& saved) {
  return saved.arm_r0;
}

inline SavedRegister& RecordRegister(mcontext_t& saved) {
  return saved.arm_ip;
}

// The registers in which fault_entry.S expects the code, the faulting address and the frame.
inline SavedRegister& EntryRegister(mcontext_t& saved, int which) {
  constexpr SavedRegister mcontext_t::*kEntryRegisters[3] = {
      &mcontext_t::arm_r0, &mcontext_t::arm_r1, &mcontext_t::arm_r2};
  return saved.*kEntryRegisters[which];
}

// fault_entry.S is ARM code, and a signal may find the thread in Thumb code (the compiler's
// helper routines of libgcc are Thumb on armhf): the Thumb bit and the If-Then state are cleared
// so that the thread goes on in ARM state.
inline void PrepareEntry(mcontext_t& saved) {
  constexpr SavedRegister kThumbState = 0x20;
  constexpr SavedRegister kIfThenState = 0x0600FC00;
  saved.arm_cpsr &= ~(kThumbState | kIfThenState);
}

}  // namespace runtime::platform
