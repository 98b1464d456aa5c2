#pragma once

// Where the kernel's saved context on aarch64 keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used).

#include <sys/ucontext.h>

namespace runtime::platform {

using SavedRegister = unsigned long long;

inline SavedRegister& InstructionRegister(mcontext_t& saved) {
  return saved.pc;
}

inline SavedRegister& FrameRegister(mcontext_t& saved) {
  return saved.regs[29];
}

// Where recorded_system_call.S keeps the result and the address of the byte it sets: x0 and x9.
inline SavedRegister& ResultRegister(mcontext_t& saved) {
  return saved.regs[0];
}

inline SavedRegister& RecordRegister(mcontext_t& saved) {
  return saved.regs[9];
}

// The registers in which fault_entry.S expects the code, the faulting address and the frame.
inline SavedRegister& EntryRegister(mcontext_t& saved, int which) {
  return saved.regs[which];
}

}  // namespace runtime::platform
