#pragma once

// The registers of x86-64's saved context that the fault handler reads and changes
// (runtime/platform/generic/x86_saved_registers.hpp).

#include <sys/ucontext.h>

namespace runtime::platform::x86 {

inline constexpr int kInstruction = REG_RIP;
inline constexpr int kFrame = REG_RBP;
// recorded_system_call.S: the result, and the address of the byte it sets.
inline constexpr int kResult = REG_RAX;
inline constexpr int kRecord = REG_R9;
// fault_entry.S: the code, the faulting address and the frame.
inline constexpr int kEntry[3] = {REG_RDI, REG_RSI, REG_RDX};

inline auto& StatusWord(_libc_fpstate& state) {
  return state.swd;
}

}  // namespace runtime::platform::x86

#include "runtime/platform/generic/x86_saved_registers.hpp"
