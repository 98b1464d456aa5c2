#pragma once

// The system call of aarch64 (runtime/platform/generic/system_call.hpp): svc #0, the number in
// x8, the arguments in x0 to x3, the result in x0.

#define SYSTEM_CALL_INSTRUCTION "svc #0"
#define SYSTEM_CALL_NUMBER_REGISTER "x8"
#define SYSTEM_CALL_ARGUMENT_REGISTER_1 "x0"
#define SYSTEM_CALL_ARGUMENT_REGISTER_2 "x1"
#define SYSTEM_CALL_ARGUMENT_REGISTER_3 "x2"
#define SYSTEM_CALL_ARGUMENT_REGISTER_4 "x3"
// The fifth and sixth arguments, for the calls that take them.
#define SYSTEM_CALL_ARGUMENT_REGISTER_5 "x4"
#define SYSTEM_CALL_ARGUMENT_REGISTER_6 "x5"
