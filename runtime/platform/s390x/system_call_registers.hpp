#pragma once

// The system call of s390x (runtime/platform/generic/system_call.hpp): svc 0 with the call's
// number in r1 (the form that takes every number; svc NN carries numbers below 256 in the
// instruction), the arguments in r2 to r5, the result in r2.

#define SYSTEM_CALL_INSTRUCTION "svc 0"
#define SYSTEM_CALL_NUMBER_REGISTER "r1"
#define SYSTEM_CALL_ARGUMENT_REGISTER_1 "r2"
#define SYSTEM_CALL_ARGUMENT_REGISTER_2 "r3"
#define SYSTEM_CALL_ARGUMENT_REGISTER_3 "r4"
#define SYSTEM_CALL_ARGUMENT_REGISTER_4 "r5"
// The fifth and sixth arguments, for the calls that take them.
#define SYSTEM_CALL_ARGUMENT_REGISTER_5 "r6"
#define SYSTEM_CALL_ARGUMENT_REGISTER_6 "r7"
