#pragma once

// Where the kernel's saved context on x86-64 keeps what the fault handler reads and changes, as
// the C library's header lays it out (only the types are used).

#include <sys/ucontext.h>

#include <type_traits>

namespace runtime::platform {

inline constexpr int kInstructionRegister = REG_RIP;
inline constexpr int kFrameRegister = REG_RBP;
inline constexpr int kFlagsRegister = REG_EFL;
// The registers in which fault_entry.S expects the code, the faulting address and the frame.
inline constexpr int kEntryRegisters[3] = {REG_RDI, REG_RSI, REG_RDX};
// Where recorded_system_call.S keeps the result and the address of the byte it sets.
inline constexpr int kResultRegister = REG_RAX;
inline constexpr int kRecordRegister = REG_R8;

inline auto& SavedStatusWord(std::remove_pointer_t<fpregset_t>& state) {
  return state.swd;
}

}  // namespace runtime::platform
