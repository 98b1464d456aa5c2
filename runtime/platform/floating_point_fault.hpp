#pragma once

// The causes of a SIGFPE that the fault handler tells apart, and that the processors' saved
// states name (the x87 status word on x86): below both, so that neither includes the other.

namespace runtime::platform {

// What the processor saved about the cause of a SIGFPE. A division by zero also stands for
// "nothing tells more": an integer division by zero, or a signal sent from outside.
enum class FloatingPointFault {
  kDivisionByZero,
  kInvalidOperation,
  kOverflow,
  kUnderflow,
  kDenormalOperand,
};

}  // namespace runtime::platform
