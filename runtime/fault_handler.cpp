#include "runtime/fault_handler.hpp"

#include <initializer_list>

#include "runtime/error_report.hpp"
#include "runtime/exit_codes.hpp"
#include "runtime/platform/signal_context.hpp"
#include "runtime/system_calls.hpp"

namespace runtime {
namespace {

// x87 status word flags.
constexpr unsigned kInvalidOperation = 1u << 0;
constexpr unsigned kDenormalOperand = 1u << 1;
constexpr unsigned kZeroDivide = 1u << 2;
constexpr unsigned kOverflow = 1u << 3;
constexpr unsigned kUnderflow = 1u << 4;
constexpr unsigned kPrecision = 1u << 5;
constexpr unsigned kStackFault = 1u << 6;
constexpr unsigned kExceptionFlags = 0xFF;

constexpr int kIllegalInstruction = 4;
constexpr int kBusSignal = 7;
constexpr int kFloatingPointSignal = 8;
constexpr int kSegmentationViolation = 11;

// Reads the saved status word, then clears its exception flags so that the exception is no
// longer pending when the thread goes on.
int RefineFloatingPointFault(void* context) {
  unsigned statusWord = 0;
  const bool saved = platform::TakeSavedStatusWord(context, statusWord);
  return FloatingPointFaultCode(saved, statusWord);
}

}  // namespace

int FloatingPointFaultCode(bool stateSaved, unsigned statusWord) {
  const unsigned flags = statusWord & kExceptionFlags;
  if (!stateSaved || flags == 0) return kDivisionByZero;
  if (flags & kZeroDivide) return kDivisionByZero;
  if (flags & (kInvalidOperation | kPrecision | kStackFault)) return kInvalidFloatingPointOperation;
  if (flags & kOverflow) return kFloatingPointOverflow;
  if (flags & kUnderflow) return kFloatingPointUnderflow;
  if (flags & kDenormalOperand) return kAccessViolation;
  return kInvalidFloatingPointOperation;
}

void FaultSignalHandler(int signal, void*, void* context) {
  int code = kAccessViolation;
  switch (signal) {
    case kFloatingPointSignal:
      code = RefineFloatingPointFault(context);
      break;
    case kBusSignal:
      code = kBusError;
      break;
    default:  // SIGSEGV, SIGILL
      break;
  }
  // A signal sent from outside arrives as a system call returns: the one that took a lock may
  // have succeeded without the caller knowing yet.
  platform::RecordInterruptedSuccess(context);
  os::UnblockSignal(signal);
  EndBacktraceOnFault();
  platform::ContinueInHandleRunTimeError(context, code);
}

void InstallFaultHandlers() {
  // Handlers that receive the interrupted context, no further signals blocked, no SA_RESTART,
  // and the runtime's own signal return.
  const os::SignalAction action = {FaultSignalHandler, os::kSignalInformation | os::kSignalRestorer,
                                   RestoreAfterSignal, 0};
  for (int signal :
       {kFloatingPointSignal, kSegmentationViolation, kBusSignal, kIllegalInstruction}) {
    os::SetSignalAction(signal, action);
  }
}

}  // namespace runtime
