#pragma once

// The system-call instruction of i386: number in eax, arguments in ebx, ecx, edx, esi. Made
// through the kernel's entry in the vDSO when _start found one (it preserves every register but
// eax), else with int $0x80.

extern "C" void* SystemCallEntry;

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  long result;
  if (SystemCallEntry != nullptr) {
    __asm__ volatile("call *%[entry]"
                     : "=a"(result)
                     : "a"(number), "b"(first), "c"(second), "d"(third),
                       "S"(fourth), [entry] "m"(SystemCallEntry)
                     : "memory");
  } else {
    __asm__ volatile("int $0x80"
                     : "=a"(result)
                     : "a"(number), "b"(first), "c"(second), "d"(third), "S"(fourth)
                     : "memory");
  }
  return result;
}

}  // namespace runtime::platform
