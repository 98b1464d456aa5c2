// The probe's part for 32-bit ARM (armhf and armel) (probe_platform.hpp).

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
      "str %0, [%0]"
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
      "udf #0");
}

constexpr std::string_view kNoFloatingPointTraps =
    "floating-point exceptions do not trap on this processor";

}  // namespace

constinit const Fault kStoreThroughNull = {StoreThroughNull, ProbeFaultingStore, {}};
constinit const Fault kUndefinedInstruction = {
    ExecuteUndefinedInstruction, ProbeUndefinedInstruction, {}};
// No division instruction traps: the compiler's division routines give a result (0, from
// __aeabi_idiv0 in memory.S).
constinit const Fault kDivisionByZero = {
    nullptr, nullptr, "an integer division by zero does not trap on this processor"};
constinit const Fault kFloatingPointOverflow = {nullptr, nullptr, kNoFloatingPointTraps};
constinit const Fault kFloatingPointUnderflow = {nullptr, nullptr, kNoFloatingPointTraps};

[[gnu::noipa]] std::uint32_t LoadByte(const void* address) {
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t"
      "ldrb %0, [%1]"
      : "=r"(byte)
      : "r"(address)
      : "memory");
  return byte;
}

// mmap2: the EABI kernel has no mmap of its own; the offset counts 4096-byte pages.
long MapSharedForReading(int handle, long length) {
  register long number __asm__("r7") = SYS_mmap2;
  register long first __asm__("r0") = 0;
  register long size __asm__("r1") = length;
  register long protection __asm__("r2") = PROT_READ;
  register long flags __asm__("r3") = MAP_SHARED;
  register long file __asm__("r4") = handle;
  register long offset __asm__("r5") = 0;
  __asm__ volatile("svc #0"
                   : "+r"(first)
                   : "r"(number), "r"(size), "r"(protection), "r"(flags), "r"(file), "r"(offset)
                   : "memory");
  return first;
}

}  // namespace probe

#include "tests/programs/platform/without_x86_scenarios.hpp"
