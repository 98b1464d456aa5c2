#pragma once

// The system-call instruction of ppc64: number in r0, arguments in r3 to r6, result in r3. The
// kernel flags a failure in CR0's summary-overflow bit and leaves the positive error number in
// r3: negated here, so that a failure is -errno as on the other processors. The call changes r0,
// r4 to r12, CR0, CTR and XER.

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long numberRegister __asm__("r0") = number;
  register long result __asm__("r3") = first;
  register long secondRegister __asm__("r4") = second;
  register long thirdRegister __asm__("r5") = third;
  register long fourthRegister __asm__("r6") = fourth;
  __asm__ volatile(
      "sc\n\t"
      "bns+ 1f\n\t"
      "neg %1, %1\n"
      "1:"
      : "+r"(numberRegister), "+r"(result), "+r"(secondRegister), "+r"(thirdRegister),
        "+r"(fourthRegister)
      :
      : "r7", "r8", "r9", "r10", "r11", "r12", "cr0", "ctr", "xer", "memory");
  return result;
}

// With a fifth and sixth argument (r7, r8), for the calls that take them.
inline long SystemCall(long number, long first, long second, long third, long fourth, long fifth,
                       long sixth = 0) {
  register long numberRegister __asm__("r0") = number;
  register long result __asm__("r3") = first;
  register long secondRegister __asm__("r4") = second;
  register long thirdRegister __asm__("r5") = third;
  register long fourthRegister __asm__("r6") = fourth;
  register long fifthRegister __asm__("r7") = fifth;
  register long sixthRegister __asm__("r8") = sixth;
  __asm__ volatile(
      "sc\n\t"
      "bns+ 1f\n\t"
      "neg %1, %1\n"
      "1:"
      : "+r"(numberRegister), "+r"(result), "+r"(secondRegister), "+r"(thirdRegister),
        "+r"(fourthRegister), "+r"(fifthRegister), "+r"(sixthRegister)
      :
      : "r9", "r10", "r11", "r12", "cr0", "ctr", "xer", "memory");
  return result;
}

}  // namespace runtime::platform
