#pragma once

// The system-call instruction of aarch64: number in x8, arguments in x0 to x3, result in x0.

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long numberRegister __asm__("x8") = number;
  register long result __asm__("x0") = first;
  register long secondRegister __asm__("x1") = second;
  register long thirdRegister __asm__("x2") = third;
  register long fourthRegister __asm__("x3") = fourth;
  __asm__ volatile("svc #0"
                   : "+r"(result)
                   : "r"(numberRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fourthRegister)
                   : "memory");
  return result;
}

}  // namespace runtime::platform
