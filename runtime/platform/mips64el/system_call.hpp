#pragma once

// The system-call instruction of mips64el (N64): number in v0, arguments in a0 to a3. The kernel
// answers in v0 and flags an error in a3, with the positive error number in v0; the runtime's
// calls return the negated error number, as on the other processors. The kernel may change the
// temporaries, hi and lo.

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long result __asm__("$2") = number;
  register long firstRegister __asm__("$4") = first;
  register long secondRegister __asm__("$5") = second;
  register long thirdRegister __asm__("$6") = third;
  register long errorFlag __asm__("$7") = fourth;
  __asm__ volatile("syscall"
                   : "+r"(result), "+r"(errorFlag)
                   : "r"(firstRegister), "r"(secondRegister), "r"(thirdRegister)
                   : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25", "hi", "lo",
                     "memory");
  return errorFlag != 0 ? -result : result;
}

// With a fifth and sixth argument (a4, a5: $8, $9), for the calls that take them.
inline long SystemCall(long number, long first, long second, long third, long fourth, long fifth,
                       long sixth = 0) {
  register long result __asm__("$2") = number;
  register long firstRegister __asm__("$4") = first;
  register long secondRegister __asm__("$5") = second;
  register long thirdRegister __asm__("$6") = third;
  register long errorFlag __asm__("$7") = fourth;
  register long fifthRegister __asm__("$8") = fifth;
  register long sixthRegister __asm__("$9") = sixth;
  __asm__ volatile("syscall"
                   : "+r"(result), "+r"(errorFlag)
                   : "r"(firstRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fifthRegister), "r"(sixthRegister)
                   : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25", "hi", "lo",
                     "memory");
  return errorFlag != 0 ? -result : result;
}

}  // namespace runtime::platform
