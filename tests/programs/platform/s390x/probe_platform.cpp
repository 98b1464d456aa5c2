// The probe's part for s390x (probe_platform.hpp).
//
// A faulting routine here calls a routine first: one that calls nothing keeps its return address
// in a register, or in a floating-point register where GCC parks it, while a routine that calls
// saves it in its caller's frame area, where the backtrace reads it, so that the report's first
// frame is its return into the scenario.

#include <cstdint>

#include "tests/programs/platform/probe_platform.hpp"

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeFaultingStore[];
extern "C" const char ProbeUndefinedInstruction[];
extern "C" const char ProbeFaultingDivision[];

namespace probe {
namespace {

[[gnu::noipa]] void KeepFrame() {}

// noipa: each labelled instruction must exist exactly once.
[[gnu::noipa]] void StoreThroughNull() {
  KeepFrame();
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile(
      ".globl ProbeFaultingStore\n"
      "ProbeFaultingStore:\n\t"
      "mvhi 0(%0), 0"
      :
      : "a"(address)
      : "memory");
}

// Operation code 0 is no instruction: SIGILL.
[[gnu::noipa]] void ExecuteUndefinedInstruction() {
  KeepFrame();
  __asm__ volatile(
      ".globl ProbeUndefinedInstruction\n"
      "ProbeUndefinedInstruction:\n\t"
      ".word 0");
}

// dsgr divides the odd register of the pair r0:r1 by the divisor: a fixed-point-divide
// exception, which the kernel delivers as SIGFPE with FPE_INTDIV.
[[gnu::noipa]] void DivideByZero() {
  KeepFrame();
  volatile std::int64_t zero = 0;
  const std::int64_t divisor = zero;
  __asm__ volatile(
      "lghi %%r1, 1\n"
      ".globl ProbeFaultingDivision\n"
      "ProbeFaultingDivision:\n\t"
      "dsgr %%r0, %0"
      :
      : "d"(divisor)
      : "r0", "r1");
}

constexpr std::string_view kNoFloatingPointTraps =
    "floating-point exceptions stay masked on this processor";

}  // namespace

constinit const Fault kStoreThroughNull = {StoreThroughNull, ProbeFaultingStore, {}};
constinit const Fault kUndefinedInstruction = {
    ExecuteUndefinedInstruction, ProbeUndefinedInstruction, {}};
constinit const Fault kDivisionByZero = {DivideByZero, ProbeFaultingDivision, {}};
constinit const Fault kFloatingPointOverflow = {nullptr, nullptr, kNoFloatingPointTraps};
constinit const Fault kFloatingPointUnderflow = {nullptr, nullptr, kNoFloatingPointTraps};

[[gnu::noipa]] std::uint32_t LoadByte(const void* address) {
  KeepFrame();
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t"
      "llc %0, 0(%1)"
      : "=d"(byte)
      : "a"(address)
      : "memory");
  return byte;
}

}  // namespace probe

#include "tests/programs/platform/map_shared_from_record.hpp"
#include "tests/programs/platform/without_x86_scenarios.hpp"
