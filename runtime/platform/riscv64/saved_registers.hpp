#pragma once

// Where the kernel's saved context on riscv64 keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used).

#include <sys/ucontext.h>

namespace runtime::platform {

using SavedRegister = unsigned long;

inline SavedRegister& InstructionRegister(mcontext_t& saved) {
  return saved.__gregs[REG_PC];
}

inline SavedRegister& FrameRegister(mcontext_t& saved) {
  return saved.__gregs[REG_S0];
}

// Where recorded_system_call.S keeps the result and the address of the byte it sets: a0 and t0
// (x5, which the C library's header does not name).
inline SavedRegister& ResultRegister(mcontext_t& saved) {
  return saved.__gregs[REG_A0];
}

inline SavedRegister& RecordRegister(mcontext_t& saved) {
  constexpr int kTemporary0 = 5;
  return saved.__gregs[kTemporary0];
}

// The registers in which fault_entry.S expects the code, the faulting address and the frame:
// a0, a1 and a2.
inline SavedRegister& EntryRegister(mcontext_t& saved, int which) {
  return saved.__gregs[REG_A0 + which];
}

}  // namespace runtime::platform
