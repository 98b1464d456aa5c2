#pragma once

// Where the kernel's saved context on mips64el keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used).

#include <sys/ucontext.h>

#include <cstdint>

#include "processor_layout.hpp"

namespace runtime::platform {

using SavedRegister = greg_t;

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

// A routine that calls nothing keeps ra in its register and saves only the caller's fp, in the
// frame's top word, where other frames keep the return address, a code address. For such a frame
// the whole record is made in its top 16 bytes (the routine will not run again), from that word and
// ra, so that the backtrace goes on into the caller. The frame is only written where it lies on
// this stack, at or just above the stack pointer, and where the faulting address tells its size.
inline void PrepareEntry(mcontext_t& saved) {
  constexpr int kStackPointer = 29;
  constexpr int kReturnAddress = 31;
  const auto frame = static_cast<std::uintptr_t>(EntryRegister(saved, 2));
  if (frame - static_cast<std::uintptr_t>(saved.gregs[kStackPointer]) >= 0x10000) return;
  const std::uintptr_t size = FrameSizeAt(static_cast<std::uintptr_t>(EntryRegister(saved, 1)));
  if (size == 0) return;
  auto* const record = reinterpret_cast<volatile std::uintptr_t*>(frame + size - 16);
  if (InProgramCode(record[1])) return;  // a whole record
  record[0] = record[1];
  record[1] = static_cast<std::uintptr_t>(saved.gregs[kReturnAddress]);
}

}  // namespace runtime::platform
