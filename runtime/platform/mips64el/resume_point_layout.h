// The layout of a resume point on mips64el, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). fp, gp and s0 to s7 are the general registers a call
// preserves, f24 to f31 the floating-point ones (all eight under the 64-bit ABI, each 64 bits
// wide).

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 8
#define RESUME_REGISTERS 16
#define RESUME_FLOATING 96
#define RESUME_POINT_SIZE 160
