#include "runtime/fault_handler.hpp"

#include <signal.h>

#include <initializer_list>

#include "runtime/error_report.hpp"
#include "runtime/exit_codes.hpp"
#include "runtime/platform/signal_context.hpp"
#include "runtime/system_calls.hpp"

namespace runtime {
namespace {

// The signal numbers differ between processors (SIGBUS is 10 on some): from the system's headers.
constexpr int kIllegalInstruction = SIGILL;
constexpr int kBusSignal = SIGBUS;
constexpr int kFloatingPointSignal = SIGFPE;
constexpr int kSegmentationViolation = SIGSEGV;

// The code of a SIGFPE, from the cause that the processor saved.
int FloatingPointFaultCode(void* context) {
  switch (platform::TakeFloatingPointFault(context)) {
    case platform::FloatingPointFault::kInvalidOperation:
      return kInvalidFloatingPointOperation;
    case platform::FloatingPointFault::kOverflow:
      return kFloatingPointOverflow;
    case platform::FloatingPointFault::kUnderflow:
      return kFloatingPointUnderflow;
    // A denormal operand is no failed result, as the other four are: the operation has its
    // value, only with less precision, and it traps only where a program asked for it. There is
    // no run-time error of its own for that, so it is the code of a processor fault that has
    // none: the same as a segmentation fault or an illegal instruction.
    case platform::FloatingPointFault::kDenormalOperand:
      return kAccessViolation;
    case platform::FloatingPointFault::kDivisionByZero:
      break;
  }
  return kDivisionByZero;
}

}  // namespace

void FaultSignalHandler(int signal, void* information, void* context) {
  int code = kAccessViolation;
  switch (signal) {
    case kFloatingPointSignal:
      code = FloatingPointFaultCode(context);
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
  // The handler may not return through rt_sigreturn, which would put back the signal mask of the
  // interrupted thread: a fault during a backtrace walk leaves it through ResumeAt, and the
  // kernel blocked this signal on entry. Left blocked, the next fault of the same kind would end
  // the process at once, without a report.
  os::UnblockSignal(signal);
  EndBacktraceOnFault();
  platform::ContinueInHandleRunTimeError(context, information, code);
}

void InstallFaultHandlers() {
  // Handlers that receive the interrupted context, no further signals blocked, no SA_RESTART
  // (SetSignalAction adds the runtime's own signal return where the kernel takes one).
  const os::SignalAction action = {FaultSignalHandler, os::kSignalInformation, 0};
  for (int signal :
       {kFloatingPointSignal, kSegmentationViolation, kBusSignal, kIllegalInstruction}) {
    os::SetSignalAction(signal, action);
  }
}

}  // namespace runtime
