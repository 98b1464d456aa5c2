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

// With a fifth and sixth argument (edi, ebp), for the calls that take them. ebp is the frame
// pointer, which no operand may name: the two come in memory, through edi, and ebp is saved
// around the call.
inline long SystemCall(long number, long first, long second, long third, long fourth, long fifth,
                       long sixth = 0) {
  const long lastTwo[2] = {fifth, sixth};
  const long* through = lastTwo;
  long result;
  if (SystemCallEntry != nullptr) {
    __asm__ volatile(
        "push %%ebp\n\t"
        "mov 4(%%edi), %%ebp\n\t"
        "mov 0(%%edi), %%edi\n\t"
        "call *%[entry]\n\t"
        "pop %%ebp"
        : "=a"(result), "+D"(through)
        : "a"(number), "b"(first), "c"(second), "d"(third),
          "S"(fourth), [entry] "m"(SystemCallEntry), "m"(lastTwo)
        : "memory");
  } else {
    __asm__ volatile(
        "push %%ebp\n\t"
        "mov 4(%%edi), %%ebp\n\t"
        "mov 0(%%edi), %%edi\n\t"
        "int $0x80\n\t"
        "pop %%ebp"
        : "=a"(result), "+D"(through)
        : "a"(number), "b"(first), "c"(second), "d"(third), "S"(fourth), "m"(lastTwo)
        : "memory");
  }
  return result;
}

}  // namespace runtime::platform
