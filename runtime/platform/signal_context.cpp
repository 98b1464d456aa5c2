#include "runtime/platform/signal_context.hpp"

#include <type_traits>

#include "runtime/platform/recorded_system_call.hpp"
#include "saved_registers.hpp"

namespace runtime::platform {
namespace {

constexpr greg_t kDirectionFlag = 0x400;
constexpr unsigned kExceptionFlags = 0xFF;

greg_t* Registers(void* context) {
  return static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
}

}  // namespace

std::uintptr_t FaultingInstruction(void* context) {
  return static_cast<std::uintptr_t>(Registers(context)[kInstructionRegister]);
}

const void* FaultingFrame(void* context) {
  return reinterpret_cast<const void*>(Registers(context)[kFrameRegister]);
}

bool TakeSavedStatusWord(void* context, unsigned& statusWord) {
  auto* state = static_cast<ucontext_t*>(context)->uc_mcontext.fpregs;
  if (state == nullptr) return false;
  auto& saved = SavedStatusWord(*state);
  statusWord = saved;
  saved = static_cast<std::remove_reference_t<decltype(saved)>>(statusWord & ~kExceptionFlags);
  return true;
}

void RecordInterruptedSuccess(void* context) {
  const greg_t* registers = Registers(context);
  const auto at = static_cast<std::uintptr_t>(registers[kInstructionRegister]);
  if (at >= reinterpret_cast<std::uintptr_t>(SystemCallReturned) &&
      at < reinterpret_cast<std::uintptr_t>(SuccessRecorded) && registers[kResultRegister] >= 0) {
    *reinterpret_cast<volatile bool*>(registers[kRecordRegister]) = true;
  }
}

void ContinueInHandleRunTimeError(void* context, int code) {
  greg_t* registers = Registers(context);
  registers[kEntryRegisters[0]] = code;
  registers[kEntryRegisters[1]] = registers[kInstructionRegister];
  registers[kEntryRegisters[2]] = registers[kFrameRegister];
  registers[kInstructionRegister] = reinterpret_cast<greg_t>(&EnterHandleRunTimeError);
  registers[kFlagsRegister] &= ~kDirectionFlag;
}

}  // namespace runtime::platform
