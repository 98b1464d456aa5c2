#pragma once

// The probe's part that x86-64 and i386 share, included once by the probe_platform.cpp of each.
// Before it, the including file defines PROBE_VECTOR_REGISTER (the last vector register of the
// processor mode) and PROBE_STACK_POINTER (the name of the stack pointer).

#include <cstdint>

#include "runtime/protected_blocks.hpp"
#include "tests/programs/platform/probe_platform.hpp"

#define PROBE_STORE_THROUGH_NULL "movl $1, (%0)"
#include "tests/programs/platform/memory_faults.hpp"
#define PROBE_UNDEFINED_INSTRUCTION "ud2"
#include "tests/programs/platform/undefined_instruction.hpp"

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeFaultingDivision[];
extern "C" const char ProbeFaultingOverflowWait[];
extern "C" const char ProbeFaultingUnderflowWait[];

namespace probe {
namespace {

// noipa: each labelled instruction must exist exactly once.
[[gnu::noipa]] void DivideByZero() {
  volatile std::int32_t zero = 0;
  std::int32_t quotient = 1;
  std::int32_t high = 0;
  const std::int32_t divisor = zero;
  __asm__ volatile(
      "cltd\n"
      ".globl ProbeFaultingDivision\n"
      "ProbeFaultingDivision:\n\t"
      "idivl %2"
      : "+a"(quotient), "+d"(high)
      : "r"(divisor));
}

// x87 control words: every exception masked but overflow, or but underflow.
constexpr std::uint16_t kOverflowUnmasked = 0x037F & ~0x08;
constexpr std::uint16_t kUnderflowUnmasked = 0x037F & ~0x10;
constexpr std::int32_t kBeyondTheTop = 20000;
constexpr std::int32_t kBeyondTheBottom = -20000;

// Scales 1 by 2 to the power exponent in the x87 unit, beyond the range of its own format. With
// the exception unmasked the result is scaled back into range, exactly, so that no other flag is
// raised; the exception is pending until the next waiting instruction, which faults there, at
// label.
#define PROBE_SCALE_OUT_OF_RANGE(controlWord, exponent, label) \
  __asm__ volatile(                                            \
      "fldcw %0\n\t"                                           \
      "fildl %1\n\t"                                           \
      "fld1\n\t"                                               \
      "fscale\n"                                               \
      ".globl " label "\n" label                               \
      ":\n\t"                                                  \
      "fwait"                                                  \
      :                                                        \
      : "m"(controlWord), "m"(exponent)                        \
      : "st", "st(1)", "memory")

[[gnu::noipa]] void RaiseFloatingPointOverflow() {
  volatile std::int32_t framed = 0;  // a frame of its own, for the backtrace
  framed = framed + 1;
  PROBE_SCALE_OUT_OF_RANGE(kOverflowUnmasked, kBeyondTheTop, "ProbeFaultingOverflowWait");
}

[[gnu::noipa]] void RaiseFloatingPointUnderflow() {
  volatile std::int32_t framed = 0;  // a frame of its own, for the backtrace
  framed = framed + 1;
  PROBE_SCALE_OUT_OF_RANGE(kUnderflowUnmasked, kBeyondTheBottom, "ProbeFaultingUnderflowWait");
}

// A waiting x87 instruction: it faults when an unmasked exception is still pending.
[[gnu::noipa]] void WaitForFloatingPoint() {
  __asm__ volatile("fld1\n\tfstp %%st(0)\n\tfwait" : : : "st", "memory");
}

[[gnu::noipa]] void StoreThroughNullWithDirectionFlagSet() {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile("std\n\tmovl $1, (%0)" : : "r"(address) : "memory");
}

std::int32_t DirectionFlag() {
  unsigned long flags;
  __asm__ volatile("pushf\n\tpop %0" : "=r"(flags));
  return static_cast<std::int32_t>((flags >> 10) & 1);
}

// Whether the processor and the kernel give the program the AVX-512 registers.
bool HasVectorRegisters() {
  unsigned eax = 7, ebx = 0, ecx = 0, edx = 0;
  __asm__("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
  if ((ebx & (1u << 16)) == 0) return false;
  eax = 1;
  ecx = 0;
  __asm__("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
  if ((ecx & (1u << 27)) == 0) return false;  // OSXSAVE
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 0xE6) == 0xE6;  // SSE, AVX and the three AVX-512 states
}

// Fills the vector register with ones, moves the stack pointer down by offset bytes and faults
// there.
[[gnu::noipa]] void FaultWithVectorRegisterSet(std::uintptr_t offset) {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile("vpternlogd $0xFF, " PROBE_VECTOR_REGISTER ", " PROBE_VECTOR_REGISTER
                   ", " PROBE_VECTOR_REGISTER
                   "\n\t"
                   "sub %0, %%" PROBE_STACK_POINTER
                   "\n\t"
                   "movl $1, (%1)"
                   :
                   : "r"(offset), "r"(address)
                   : "memory");
}

bool VectorRegisterStillSet() {
  alignas(64) unsigned char bytes[64];
  __asm__ volatile("vmovdqu64 " PROBE_VECTOR_REGISTER ", %0" : "=m"(bytes));
  for (unsigned char byte : bytes) {
    if (byte != 0xFF) return false;
  }
  return true;
}

}  // namespace

constinit const Fault kDivisionByZero = {DivideByZero, ProbeFaultingDivision, {}};
constinit const Fault kFloatingPointOverflow = {
    RaiseFloatingPointOverflow, ProbeFaultingOverflowWait, {}};
constinit const Fault kFloatingPointUnderflow = {
    RaiseFloatingPointUnderflow, ProbeFaultingUnderflowWait, {}};

[[gnu::noipa]] std::uint32_t LoadByte(const void* address) {
  volatile std::int32_t framed = 0;  // a frame of its own, for the backtrace
  framed = framed + 1;
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t"
      "movzbl (%1), %0"
      : "=r"(byte)
      : "r"(address)
      : "memory");
  return byte;
}

// The handler clears the exception flags of a caught x87 fault in the saved state: the next x87
// instruction goes on without raising it again.
void FloatingPointAfterCaughtFault() {
  CatchAllBlock {
    RaiseFloatingPointOverflow();
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("caught");
  }
  EndCatchAllBlock;
  WaitForFloatingPoint();
  WriteLine("no second fault");
}

// The handler of a caught fault runs with the direction flag clear, as the ABI wants at every
// call, whatever the faulting routine had set.
void DirectionFlagAtFault() {
  CatchAllBlock {
    StoreThroughNullWithDirectionFlagSet();
  }
  OnFailure {
    const std::int32_t flag = DirectionFlag();
    WriteNumberLine("direction flag ", flag);
  }
  EndCatchAllBlock;
}

// The kernel saves the vector registers right below the interrupted stack; a fault handler that
// wrote there would change them. Faults at 16 stack offsets cover every place of that save area
// relative to a 64-byte boundary.
void VectorRegisterAcrossFaults() {
  if (!HasVectorRegisters()) {
    WriteLine("no vector registers");
    return;
  }
  volatile std::int32_t changed = 0;
  for (std::int32_t step = 0; step < 16; ++step) {
    CatchAllBlock {
      FaultWithVectorRegisterSet(static_cast<std::uintptr_t>(step) * sizeof(std::uintptr_t));
    }
    OnFailure {
      if (!VectorRegisterStillSet()) changed = changed + 1;
    }
    EndCatchAllBlock;
  }
  WriteNumberLine("vector register changed at offsets: ", changed);
}

}  // namespace probe
