#pragma once

// Where the kernel's saved context on s390x keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used): the PSW (mask and instruction
// address), r0 to r15, the access registers, then the floating-point control word and registers.

#include <signal.h>
#include <sys/ucontext.h>

namespace runtime::platform {

using SavedRegister = unsigned long;

inline SavedRegister& InstructionRegister(mcontext_t& saved) {
  return saved.psw.addr;
}

// The faulting instruction. After a fault that the processor suppresses or completes (an
// operation that is no instruction, a division by zero) the PSW points past the instruction, by
// its length, which the saved context does not keep; after one it nullifies (a page that is not
// there, or not writable) it points at it. Wherever the processor raised SIGILL or SIGFPE, the
// kernel names the instruction itself in the signal's address field; a signal sent from outside
// finds the PSW at the next instruction to run.
inline SavedRegister FaultingInstruction(mcontext_t& saved, const void* information) {
  const auto& signal = *static_cast<const siginfo_t*>(information);
  if ((signal.si_signo == SIGILL || signal.si_signo == SIGFPE) && signal.si_code > 0) {
    return reinterpret_cast<SavedRegister>(signal.si_addr);
  }
  return saved.psw.addr;
}

// The stack pointer, r15: fault_entry.S reads the back chain there, the frame of the routine that
// faulted.
inline SavedRegister& FrameRegister(mcontext_t& saved) {
  return saved.gregs[15];
}

// Where recorded_system_call.S keeps the result and the address of the byte it sets: r2 and r0.
inline SavedRegister& ResultRegister(mcontext_t& saved) {
  return saved.gregs[2];
}

inline SavedRegister& RecordRegister(mcontext_t& saved) {
  return saved.gregs[0];
}

// The registers in which fault_entry.S expects the code, the faulting address and the stack
// pointer: r2, r3 and r4, where a call takes its first three arguments.
inline SavedRegister& EntryRegister(mcontext_t& saved, int which) {
  return saved.gregs[2 + which];
}

}  // namespace runtime::platform
