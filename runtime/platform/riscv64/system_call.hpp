#pragma once

// The system-call instruction of riscv64: number in a7, arguments in a0 to a3, result in a0.

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long numberRegister __asm__("a7") = number;
  register long result __asm__("a0") = first;
  register long secondRegister __asm__("a1") = second;
  register long thirdRegister __asm__("a2") = third;
  register long fourthRegister __asm__("a3") = fourth;
  __asm__ volatile("ecall"
                   : "+r"(result)
                   : "r"(numberRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fourthRegister)
                   : "memory");
  return result;
}

}  // namespace runtime::platform
