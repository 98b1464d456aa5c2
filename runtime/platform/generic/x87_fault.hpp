#pragma once

// The x87 unit's account of a SIGFPE, shared by x86-64 and i386: the exception flags of the
// status word that the kernel saved with the context.

#include "runtime/platform/floating_point_fault.hpp"

namespace runtime::platform::x86 {

// The status word's exception flags.
inline constexpr unsigned kInvalidOperation = 1u << 0;
inline constexpr unsigned kDenormalOperand = 1u << 1;
inline constexpr unsigned kZeroDivide = 1u << 2;
inline constexpr unsigned kOverflow = 1u << 3;
inline constexpr unsigned kUnderflow = 1u << 4;
inline constexpr unsigned kPrecision = 1u << 5;
inline constexpr unsigned kStackFault = 1u << 6;
inline constexpr unsigned kExceptionFlags = 0xFF;

// The first flag in this order names the fault; none of them at all (an integer division by
// zero, which sets no flag, or a signal sent from outside) leaves it a division by zero.
constexpr FloatingPointFault X87Fault(unsigned flags) {
  flags &= kExceptionFlags;
  if (flags == 0 || (flags & kZeroDivide)) return FloatingPointFault::kDivisionByZero;
  if (flags & (kInvalidOperation | kPrecision | kStackFault))
    return FloatingPointFault::kInvalidOperation;
  if (flags & kOverflow) return FloatingPointFault::kOverflow;
  if (flags & kUnderflow) return FloatingPointFault::kUnderflow;
  if (flags & kDenormalOperand) return FloatingPointFault::kDenormalOperand;
  return FloatingPointFault::kInvalidOperation;
}

// Decodes the saved status word, then clears its exception flags there, so that the exception
// is no longer pending when the thread goes on. Null: the context holds no floating-point state.
template <typename Word>
FloatingPointFault TakeX87Fault(Word* statusWord) {
  if (statusWord == nullptr) return FloatingPointFault::kDivisionByZero;
  const FloatingPointFault fault = X87Fault(static_cast<unsigned>(*statusWord));
  *statusWord = static_cast<Word>(*statusWord & ~Word{kExceptionFlags});
  return fault;
}

}  // namespace runtime::platform::x86
