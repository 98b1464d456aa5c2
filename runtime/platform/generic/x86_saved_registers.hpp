#pragma once

// Where the kernel's saved context on x86 keeps what the fault handler reads and changes, as the C
// library's header lays it out (only the types are used), shared by x86-64 and i386: each names
// its registers in namespace x86 (kInstruction, kFrame, kResult, kRecord, kEntry and the x87
// status word) before it includes this.

#include <sys/ucontext.h>

#include "runtime/platform/generic/x87_fault.hpp"

namespace runtime::platform {

using SavedRegister = greg_t;

inline greg_t& InstructionRegister(mcontext_t& saved) {
  return saved.gregs[x86::kInstruction];
}

inline greg_t& FrameRegister(mcontext_t& saved) {
  return saved.gregs[x86::kFrame];
}

// Where recorded_system_call.S keeps the result and the address of the byte it sets.
inline greg_t& ResultRegister(mcontext_t& saved) {
  return saved.gregs[x86::kResult];
}

inline greg_t& RecordRegister(mcontext_t& saved) {
  return saved.gregs[x86::kRecord];
}

// The registers in which fault_entry.S expects the code, the faulting address and the frame.
inline greg_t& EntryRegister(mcontext_t& saved, int which) {
  return saved.gregs[x86::kEntry[which]];
}

// The ABI wants the direction flag clear at every call, whatever the faulting routine had set.
inline void PrepareEntry(mcontext_t& saved) {
  constexpr greg_t kDirectionFlag = 0x400;
  saved.gregs[REG_EFL] &= ~kDirectionFlag;
}

// A SIGFPE as the x87 unit saw it, its exception then no longer pending.
inline FloatingPointFault TakeFloatingPointFault(mcontext_t& saved) {
  return x86::TakeX87Fault(saved.fpregs != nullptr ? &x86::StatusWord(*saved.fpregs) : nullptr);
}

}  // namespace runtime::platform
