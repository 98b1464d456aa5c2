// The layout of a resume point on aarch64, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). x29 and x19 to x28 are the general registers a call
// preserves, d8 to d15 the floating-point ones; the stack pointer follows the return address (x30).

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 8
#define RESUME_REGISTERS 16
#define RESUME_FLOATING 104
#define RESUME_POINT_SIZE 168
