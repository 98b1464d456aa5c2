#pragma once

// Where the kernel's saved context on mips64el keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used).

#include <sys/ucontext.h>

#include "runtime/platform/signal_context.hpp"

namespace runtime::platform {

using SavedRegister = greg_t;

inline mcontext_t& SavedRegistersOf(void* context) {
  return static_cast<ucontext_t*>(context)->uc_mcontext;
}

inline SavedRegister& InstructionRegister(mcontext_t& saved) {
  return saved.pc;
}

// fp is register 30.
inline SavedRegister& FrameRegister(mcontext_t& saved) {
  constexpr int kFramePointer = 30;
  return saved.gregs[kFramePointer];
}

// The answer of the system call in recorded_system_call.S, as the runtime's calls return it: the
// kernel leaves it in v0 (register 2) and flags an error in a3 (register 7), with the positive
// error number in v0.
class SystemCallAnswer {
 public:
  explicit SystemCallAnswer(const mcontext_t& saved) : saved_(saved) {}
  explicit operator long() const {
    constexpr int kValue = 2;
    constexpr int kErrorFlag = 7;
    const auto value = static_cast<long>(saved_.gregs[kValue]);
    return saved_.gregs[kErrorFlag] != 0 ? -value : value;
  }

 private:
  const mcontext_t& saved_;
};

inline SystemCallAnswer ResultRegister(mcontext_t& saved) {
  return SystemCallAnswer(saved);
}

// Where recorded_system_call.S keeps the address of the byte it sets: a5 (register 9).
inline SavedRegister& RecordRegister(mcontext_t& saved) {
  constexpr int kArgument5 = 9;
  return saved.gregs[kArgument5];
}

// The registers in which fault_entry.S expects the code, the faulting address and the frame:
// a0, a1 and a2 (registers 4 to 6).
inline SavedRegister& EntryRegister(mcontext_t& saved, int which) {
  constexpr int kArgument0 = 4;
  return saved.gregs[kArgument0 + which];
}

// Nothing in the processor state must change before a call.
inline void PrepareEntry(mcontext_t&) {}

// Floating-point exceptions do not trap here unless a program enables them, which this one does
// not; an integer division by zero traps through the compiler's check (teq, code 7), which the
// kernel turns into SIGFPE. Nothing saved tells more.
inline FloatingPointFault TakeFloatingPointFault(mcontext_t&) {
  return FloatingPointFault::kDivisionByZero;
}

}  // namespace runtime::platform
