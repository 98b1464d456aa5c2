// The probe's part for mips64el (probe_platform.hpp).

#include <sys/mman.h>
#include <sys/syscall.h>

#include <cstdint>

#include "tests/programs/platform/probe_platform.hpp"

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeFaultingStore[];
extern "C" const char ProbeUndefinedInstruction[];
extern "C" const char ProbeDivisionTrap[];

namespace probe {
namespace {

// noipa: each labelled instruction must exist exactly once.
[[gnu::noipa]] void StoreThroughNull() {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile(
      ".globl ProbeFaultingStore\n"
      "ProbeFaultingStore:\n\t"
      "sw $zero, 0(%0)"
      :
      : "r"(address)
      : "memory");
}

// Major opcode 0x3b is reserved before release 6: a reserved-instruction exception.
[[gnu::noipa]] void ExecuteUndefinedInstruction() {
  volatile std::int32_t framed = 0;  // a frame of its own, as the other faulting routines have
  framed = framed + 1;
  __asm__ volatile(
      ".globl ProbeUndefinedInstruction\n"
      "ProbeUndefinedInstruction:\n\t"
      ".word 0xec000000");
}

// The division does not trap itself: the check that the compiler puts after it does (teq
// divisor, zero, 7), and the kernel turns that trap into SIGFPE (qemu-user 7.2 into SIGTRAP, which
// no program catches: the tests skip it there).
[[gnu::noipa]] void DivideByZero() {
  volatile std::int64_t zero = 0;
  const std::int64_t divisor = zero;
  __asm__ volatile(
      ".globl ProbeDivisionTrap\n"
      "ProbeDivisionTrap:\n\t"
      "teq %0, $zero, 7"
      :
      : "r"(divisor)
      : "memory");
}

constexpr std::string_view kNoFloatingPointTraps =
    "floating-point exceptions only set flags here unless a program enables their traps";

}  // namespace

constinit const Fault kStoreThroughNull = {StoreThroughNull, ProbeFaultingStore, {}};
constinit const Fault kUndefinedInstruction = {
    ExecuteUndefinedInstruction, ProbeUndefinedInstruction, {}};
constinit const Fault kDivisionByZero = {DivideByZero, ProbeDivisionTrap, {}};
constinit const Fault kFloatingPointOverflow = {nullptr, nullptr, kNoFloatingPointTraps};
constinit const Fault kFloatingPointUnderflow = {nullptr, nullptr, kNoFloatingPointTraps};

[[gnu::noipa]] std::uint32_t LoadByte(const void* address) {
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t"
      "lbu %0, 0(%1)"
      : "=r"(byte)
      : "r"(address)
      : "memory");
  return byte;
}

long MapSharedForReading(int handle, long length) {
  register long result __asm__("$2") = SYS_mmap;
  register long first __asm__("$4") = 0;
  register long size __asm__("$5") = length;
  register long protection __asm__("$6") = PROT_READ;
  register long flags __asm__("$7") = MAP_SHARED;
  register long file __asm__("$8") = handle;
  register long offset __asm__("$9") = 0;
  __asm__ volatile("syscall"
                   : "+r"(result), "+r"(flags)
                   : "r"(first), "r"(size), "r"(protection), "r"(file), "r"(offset)
                   : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25", "hi", "lo",
                     "memory");
  return flags != 0 ? -result : result;
}

}  // namespace probe

#include "tests/programs/platform/without_x86_scenarios.hpp"
