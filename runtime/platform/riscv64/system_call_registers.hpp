#pragma once

// The system call of riscv64 (runtime/platform/generic/system_call.hpp): ecall, the number in
// a7, the arguments in a0 to a3, the result in a0.

#define SYSTEM_CALL_INSTRUCTION "ecall"
#define SYSTEM_CALL_NUMBER_REGISTER "a7"
#define SYSTEM_CALL_ARGUMENT_REGISTER_1 "a0"
#define SYSTEM_CALL_ARGUMENT_REGISTER_2 "a1"
#define SYSTEM_CALL_ARGUMENT_REGISTER_3 "a2"
#define SYSTEM_CALL_ARGUMENT_REGISTER_4 "a3"
// The fifth and sixth arguments, for the calls that take them.
#define SYSTEM_CALL_ARGUMENT_REGISTER_5 "a4"
#define SYSTEM_CALL_ARGUMENT_REGISTER_6 "a5"
