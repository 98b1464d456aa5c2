#pragma once

// The system-call instruction of 32-bit ARM (EABI): number in r7, arguments in r0 to r3, result
// in r0. In Thumb code r7 would be GCC's frame pointer: the program is ARM code (-marm).

#if defined(__thumb__)
#error "32-bit ARM is built as ARM code (-marm): in Thumb code r7 is the frame pointer"
#endif

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long numberRegister __asm__("r7") = number;
  register long result __asm__("r0") = first;
  register long secondRegister __asm__("r1") = second;
  register long thirdRegister __asm__("r2") = third;
  register long fourthRegister __asm__("r3") = fourth;
  __asm__ volatile("svc #0"
                   : "+r"(result)
                   : "r"(numberRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fourthRegister)
                   : "memory");
  return result;
}

}  // namespace runtime::platform
