#pragma once

// The system-call instruction of x86-64: number in rax, arguments in rdi, rsi, rdx, r10; the
// kernel clobbers rcx and r11.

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

}  // namespace runtime::platform
