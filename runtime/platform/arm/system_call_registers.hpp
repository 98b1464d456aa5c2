#pragma once

// The system call of 32-bit ARM, EABI (runtime/platform/generic/system_call.hpp): svc #0, the
// number in r7, the arguments in r0 to r3, the result in r0. In Thumb code r7 would be GCC's
// frame pointer: the program is ARM code (-marm).

#if defined(__thumb__)
#error "32-bit ARM is built as ARM code (-marm): in Thumb code r7 is the frame pointer"
#endif

#define SYSTEM_CALL_INSTRUCTION "svc #0"
#define SYSTEM_CALL_NUMBER_REGISTER "r7"
#define SYSTEM_CALL_ARGUMENT_REGISTER_1 "r0"
#define SYSTEM_CALL_ARGUMENT_REGISTER_2 "r1"
#define SYSTEM_CALL_ARGUMENT_REGISTER_3 "r2"
#define SYSTEM_CALL_ARGUMENT_REGISTER_4 "r3"
// The fifth and sixth arguments, for the calls that take them.
#define SYSTEM_CALL_ARGUMENT_REGISTER_5 "r4"
#define SYSTEM_CALL_ARGUMENT_REGISTER_6 "r5"
