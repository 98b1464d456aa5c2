#include "runtime/fault_handler.hpp"

#include <signal.h>
#include <ucontext.h>

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "runtime/failure.hpp"

namespace runtime {
namespace {

constexpr int kDivisionByZero = 200;
constexpr int kFloatingPointOverflow = 205;
constexpr int kFloatingPointUnderflow = 206;
constexpr int kInvalidFloatingPointOperation = 207;
constexpr int kBusError = 214;
constexpr int kAccessViolation = 216;

// x87 status word flags.
constexpr unsigned kInvalidOperation = 1u << 0;
constexpr unsigned kDenormalOperand = 1u << 1;
constexpr unsigned kZeroDivide = 1u << 2;
constexpr unsigned kOverflow = 1u << 3;
constexpr unsigned kUnderflow = 1u << 4;
constexpr unsigned kPrecision = 1u << 5;
constexpr unsigned kStackFault = 1u << 6;
constexpr unsigned kExceptionFlags = 0xFF;

void HandlerEntry(int signal, siginfo_t* information, void* context) {
  FaultSignalHandler(signal, information, context);
}

// The saved x87 status word, or null when the context holds no floating-point state.
#if defined(__x86_64__)
auto* SavedStatusWord(ucontext_t& context) {
  auto* state = context.uc_mcontext.fpregs;
  return state == nullptr ? nullptr : &state->swd;
}
#elif defined(__i386__)
auto* SavedStatusWord(ucontext_t& context) {
  auto* state = context.uc_mcontext.fpregs;
  return state == nullptr ? nullptr : &state->sw;
}
#endif

// Reads the saved status word, then clears its exception flags so that the exception is no
// longer pending when the thread goes on.
int RefineFloatingPointFault(ucontext_t& context) {
  auto* saved = SavedStatusWord(context);
  if (saved == nullptr) return FloatingPointFaultCode(false, 0);
  const int code = FloatingPointFaultCode(true, static_cast<unsigned>(*saved));
  *saved = static_cast<std::remove_reference_t<decltype(*saved)>>(*saved & ~kExceptionFlags);
  return code;
}

// Makes the interrupted thread continue in HandleRunTimeError(code, pc, frame), as if the
// faulting instruction had called it.
void ContinueInHandleRunTimeError(ucontext_t& context, int code) {
  auto* registers = context.uc_mcontext.gregs;
#if defined(__x86_64__)
  const auto pc = static_cast<std::uintptr_t>(registers[REG_RIP]);
  const auto frame = static_cast<std::uintptr_t>(registers[REG_RBP]);
  // Below the interrupted routine's red zone, 16-byte aligned as at any call.
  auto stack = (static_cast<std::uintptr_t>(registers[REG_RSP]) - 128) & ~std::uintptr_t{15};
  stack -= sizeof(std::uintptr_t);
  *reinterpret_cast<std::uintptr_t*>(stack) = pc;
  registers[REG_RSP] = static_cast<greg_t>(stack);
  registers[REG_RDI] = code;
  registers[REG_RSI] = static_cast<greg_t>(pc);
  registers[REG_RDX] = static_cast<greg_t>(frame);
  registers[REG_RIP] = reinterpret_cast<greg_t>(&HandleRunTimeError);
#elif defined(__i386__)
  const auto pc = static_cast<std::uintptr_t>(registers[REG_EIP]);
  const auto frame = static_cast<std::uintptr_t>(registers[REG_EBP]);
  // Arguments start 16-byte aligned, with the return address below them.
  auto stack = (static_cast<std::uintptr_t>(registers[REG_UESP]) & ~std::uintptr_t{15}) - 16;
  auto* words = reinterpret_cast<std::uintptr_t*>(stack);
  words[0] = static_cast<std::uintptr_t>(code);
  words[1] = pc;
  words[2] = frame;
  stack -= sizeof(std::uintptr_t);
  *reinterpret_cast<std::uintptr_t*>(stack) = pc;
  registers[REG_UESP] = static_cast<greg_t>(stack);
  registers[REG_ESP] = static_cast<greg_t>(stack);
  registers[REG_EIP] = reinterpret_cast<greg_t>(&HandleRunTimeError);
#else
#error "the fault handler knows the interrupted context of x86-64 and i386 only"
#endif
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
  auto& interrupted = *static_cast<ucontext_t*>(context);
  int code = kAccessViolation;
  switch (signal) {
    case SIGFPE:
      code = RefineFloatingPointFault(interrupted);
      break;
    case SIGBUS:
      code = kBusError;
      break;
    default:  // SIGSEGV, SIGILL
      break;
  }
  sigset_t handled;
  sigemptyset(&handled);
  sigaddset(&handled, signal);
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
  ContinueInHandleRunTimeError(interrupted, code);
}

void InstallFaultHandlers() {
  struct sigaction action = {};
  action.sa_sigaction = HandlerEntry;
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART, no SA_NODEFER
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGFPE, SIGSEGV, SIGBUS, SIGILL}) sigaction(signal, &action, nullptr);
}

}  // namespace runtime
