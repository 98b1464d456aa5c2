#include "runtime/platform/signal_context.hpp"

#include "runtime/platform/recorded_system_call.hpp"
#include "saved_registers.hpp"

namespace runtime::platform {

FloatingPointFault TakeFloatingPointFault(void* context) {
  return TakeFloatingPointFault(SavedRegistersOf(context));
}

// The saved register is unsigned on some processors: the result is read as the signed long the
// call returned.
void RecordInterruptedSuccess(void* context) {
  auto& saved = SavedRegistersOf(context);
  const auto at = static_cast<std::uintptr_t>(InstructionRegister(saved));
  if (at >= reinterpret_cast<std::uintptr_t>(SystemCallReturned) &&
      at < reinterpret_cast<std::uintptr_t>(SuccessRecorded) &&
      static_cast<long>(ResultRegister(saved)) >= 0) {
    *reinterpret_cast<volatile bool*>(RecordRegister(saved)) = true;
  }
}

// The faulting instruction, where the saved context points at it, as on most processors. A
// processor whose saved context may point past it defines in its saved_registers.hpp a
// FaultingInstruction(mcontext_t&, const void* information) of its own, which, being no template,
// is chosen before this one.
template <typename Saved>
SavedRegister FaultingInstruction(Saved& saved, const void*) {
  return InstructionRegister(saved);
}

void ContinueInHandleRunTimeError(void* context, const void* information, int code) {
  auto& saved = SavedRegistersOf(context);
  EntryRegister(saved, 0) = static_cast<SavedRegister>(code);
  EntryRegister(saved, 1) = FaultingInstruction(saved, information);
  EntryRegister(saved, 2) = FrameRegister(saved);
  InstructionRegister(saved) =
      static_cast<SavedRegister>(reinterpret_cast<std::uintptr_t>(&EnterHandleRunTimeError));
  PrepareEntry(saved);
}

}  // namespace runtime::platform
