// The kernel's saved context on x86-64, as the C library's header lays it out (only the types
// are used).

#include <sys/ucontext.h>

#include "runtime/platform/signal_context.hpp"

namespace runtime::platform {
namespace {

constexpr greg_t kDirectionFlag = 0x400;
// The low byte of the x87 status word: six exception flags, stack fault and the error summary bit.
constexpr unsigned kExceptionFlags = 0xFF;

greg_t* Registers(void* context) {
  return static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
}

}  // namespace

std::uintptr_t FaultingInstruction(void* context) {
  return static_cast<std::uintptr_t>(Registers(context)[REG_RIP]);
}

const void* FaultingFrame(void* context) {
  return reinterpret_cast<const void*>(Registers(context)[REG_RBP]);
}

// False when the kernel saved no floating-point state; statusWord is then left untouched.
bool TakeSavedStatusWord(void* context, unsigned& statusWord) {
  auto* state = static_cast<ucontext_t*>(context)->uc_mcontext.fpregs;
  if (state == nullptr) return false;
  statusWord = state->swd;
  // The caller keeps the flags just read; only the saved copy loses them: 0x3804 goes out whole
  // and 0x3800 stays.
  state->swd = static_cast<decltype(state->swd)>(statusWord & ~kExceptionFlags);
  return true;
}

void ContinueInHandleRunTimeError(void* context, int code) {
  greg_t* registers = Registers(context);
  registers[REG_RDI] = code;
  // Must come before the handler's address replaces RIP below, or the faulting address would be
  // lost.
  registers[REG_RSI] = registers[REG_RIP];
  registers[REG_RDX] = registers[REG_RBP];
  registers[REG_RIP] = reinterpret_cast<greg_t>(&EnterHandleRunTimeError);
  // The ABI wants this flag clear on entry to a function, whatever the interrupted code had set.
  registers[REG_EFL] &= ~kDirectionFlag;
}

}  // namespace runtime::platform
