#pragma once

// The registers of i386's saved context that the fault handler reads and changes
// (runtime/platform/generic/x86_saved_registers.hpp).

#include <sys/ucontext.h>

namespace runtime::platform::x86 {

inline constexpr int kInstruction = REG_EIP;
inline constexpr int kFrame = REG_EBP;
// recorded_system_call.S: the result, and the address of the byte it sets.
inline constexpr int kResult = REG_EAX;
inline constexpr int kRecord = REG_EDI;
// fault_entry.S: the code, the faulting address and the frame.
inline constexpr int kEntry[3] = {REG_EAX, REG_EDX, REG_ECX};

inline auto& StatusWord(_libc_fpstate& state) {
  return state.sw;
}

}  // namespace runtime::platform::x86

#include "runtime/platform/generic/x86_saved_registers.hpp"
