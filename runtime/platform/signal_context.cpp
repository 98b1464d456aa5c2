#include "runtime/platform/signal_context.hpp"

#include "runtime/platform/recorded_system_call.hpp"
#include "saved_registers.hpp"

namespace runtime::platform {
namespace {

// Every processor's kernel hands the handler a ucontext_t.
mcontext_t& SavedRegistersOf(void* context) {
  return static_cast<ucontext_t*>(context)->uc_mcontext;
}

// The defaults of what a processor's saved_registers.hpp may define, for the processors where
// there is nothing to do. A processor's own function, being no template, is chosen before these.

// Nothing in the processor state must change before a call.
template <typename Saved>
void PrepareEntry(Saved&) {}

// Floating-point exceptions do not trap, and nothing the processor saved tells more about a
// SIGFPE: an integer division by zero where it traps, or a signal sent from outside.
template <typename Saved>
FloatingPointFault TakeFloatingPointFault(Saved&) {
  return FloatingPointFault::kDivisionByZero;
}

// The faulting instruction, where the saved context points at it, as on most processors. A
// processor whose saved context may point past it defines in its saved_registers.hpp a
// FaultingInstruction(mcontext_t&, const void* information) of its own.
template <typename Saved>
SavedRegister FaultingInstruction(Saved& saved, const void*) {
  return InstructionRegister(saved);
}

}  // namespace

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
