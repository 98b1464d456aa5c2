// The probe's part for riscv64 (probe_platform.hpp).

#include <sys/mman.h>
#include <sys/syscall.h>

#include <cstdint>

#include "tests/programs/platform/probe_platform.hpp"

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeFaultingStore[];
extern "C" const char ProbeUndefinedInstruction[];

namespace probe {
namespace {

// noipa: each labelled instruction must exist exactly once.
[[gnu::noipa]] void StoreThroughNull() {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile(
      ".globl ProbeFaultingStore\n"
      "ProbeFaultingStore:\n\t"
      "sw zero, 0(%0)"
      :
      : "r"(address)
      : "memory");
}

[[gnu::noipa]] void ExecuteUndefinedInstruction() {
  volatile std::int32_t framed = 0;  // a frame of its own, as the other faulting routines have
  framed = framed + 1;
  __asm__ volatile(
      ".globl ProbeUndefinedInstruction\n"
      "ProbeUndefinedInstruction:\n\t"
      "unimp");
}

constexpr std::string_view kNoFloatingPointTraps =
    "floating-point exceptions do not trap on this processor";

}  // namespace

constinit const Fault kStoreThroughNull = {StoreThroughNull, ProbeFaultingStore, {}};
constinit const Fault kUndefinedInstruction = {
    ExecuteUndefinedInstruction, ProbeUndefinedInstruction, {}};
// The division gives a defined result (all ones).
constinit const Fault kDivisionByZero = {
    nullptr, nullptr, "an integer division by zero does not trap on this processor"};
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
  register long number __asm__("a7") = SYS_mmap;
  register long first __asm__("a0") = 0;
  register long size __asm__("a1") = length;
  register long protection __asm__("a2") = PROT_READ;
  register long flags __asm__("a3") = MAP_SHARED;
  register long file __asm__("a4") = handle;
  register long offset __asm__("a5") = 0;
  __asm__ volatile("ecall"
                   : "+r"(first)
                   : "r"(number), "r"(size), "r"(protection), "r"(flags), "r"(file), "r"(offset)
                   : "memory");
  return first;
}

}  // namespace probe

#include "tests/programs/platform/without_x86_scenarios.hpp"
