#pragma once

// The system-call instruction of s390x: svc 0 with the call's number in r1 (the form that takes
// every number; svc NN carries numbers below 256 in the instruction), arguments in r2 to r5,
// result in r2. The kernel leaves every other register as it was.

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long numberRegister __asm__("r1") = number;
  register long result __asm__("r2") = first;
  register long secondRegister __asm__("r3") = second;
  register long thirdRegister __asm__("r4") = third;
  register long fourthRegister __asm__("r5") = fourth;
  __asm__ volatile("svc 0"
                   : "+r"(result)
                   : "r"(numberRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fourthRegister)
                   : "memory");
  return result;
}

}  // namespace runtime::platform
