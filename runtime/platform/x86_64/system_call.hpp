#pragma once

// The system-call instruction of x86-64: number in rax, arguments in rdi, rsi, rdx, r10, r8, r9;
// the kernel clobbers rcx and r11. The calls of the program take four at most; those with more
// take the second form, so that the others set no register they do not use.

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  long result;
  register long fourthRegister __asm__("r10") = fourth;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(first), "S"(second), "d"(third), "r"(fourthRegister)
                   : "rcx", "r11", "memory");
  return result;
}

// With a fifth and sixth argument (r8, r9), for the calls that take them.
inline long SystemCall(long number, long first, long second, long third, long fourth, long fifth,
                       long sixth = 0) {
  long result;
  register long fourthRegister __asm__("r10") = fourth;
  register long fifthRegister __asm__("r8") = fifth;
  register long sixthRegister __asm__("r9") = sixth;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(first), "S"(second), "d"(third), "r"(fourthRegister),
                     "r"(fifthRegister), "r"(sixthRegister)
                   : "rcx", "r11", "memory");
  return result;
}

}  // namespace runtime::platform
