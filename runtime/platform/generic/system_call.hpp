#pragma once

// The system-call instruction of a processor whose kernel takes the call's number and its
// arguments in registers, answers in the first argument's register, a failure as the negated
// error number, and leaves every other register as it was. The processor's
// system_call_registers.hpp names the instruction and the registers; a processor whose call
// differs keeps a system_call.hpp of its own in its folder. The calls of the program take four
// arguments at most; those with more take the second form, so that the others set no register
// they do not use.

#include "system_call_registers.hpp"

namespace runtime::platform {

inline long SystemCall(long number, long first = 0, long second = 0, long third = 0,
                       long fourth = 0) {
  register long numberRegister __asm__(SYSTEM_CALL_NUMBER_REGISTER) = number;
  register long result __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_1) = first;
  register long secondRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_2) = second;
  register long thirdRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_3) = third;
  register long fourthRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_4) = fourth;
  __asm__ volatile(SYSTEM_CALL_INSTRUCTION
                   : "+r"(result)
                   : "r"(numberRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fourthRegister)
                   : "memory");
  return result;
}

// With a fifth and sixth argument, for the calls that take them.
inline long SystemCall(long number, long first, long second, long third, long fourth, long fifth,
                       long sixth = 0) {
  register long numberRegister __asm__(SYSTEM_CALL_NUMBER_REGISTER) = number;
  register long result __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_1) = first;
  register long secondRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_2) = second;
  register long thirdRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_3) = third;
  register long fourthRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_4) = fourth;
  register long fifthRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_5) = fifth;
  register long sixthRegister __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_6) = sixth;
  __asm__ volatile(SYSTEM_CALL_INSTRUCTION
                   : "+r"(result)
                   : "r"(numberRegister), "r"(secondRegister), "r"(thirdRegister),
                     "r"(fourthRegister), "r"(fifthRegister), "r"(sixthRegister)
                   : "memory");
  return result;
}

}  // namespace runtime::platform
