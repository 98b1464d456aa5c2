// The layout of a resume point on 32-bit ARM, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). r4 to r11 (fp) are the general registers a call
// preserves; where the floating-point registers exist (armhf, not armel), d8 to d15 follow.

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 4
#define RESUME_REGISTERS 8
#define RESUME_FLOATING 40
#if defined(__ARM_FP)
#define RESUME_POINT_SIZE 104
#else
#define RESUME_POINT_SIZE 40
#endif
