// The layout of a resume point on 64-bit POWER, in bytes: stated once for resume_point.S and for
// the C++ (runtime/platform/resume_point.hpp). The TOC pointer (r2) and CR (of which CR2 to CR4
// are preserved) follow the stack pointer; r14 to r31 are the general registers a call preserves,
// f14 to f31 the floating-point ones, v20 to v31 the vector ones (16 bytes each, stored with the
// VSX instructions that take any alignment: the point is aligned to 8 only).

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 8
#define RESUME_TOC 16
#define RESUME_CONDITION 24
#define RESUME_REGISTERS 32
#define RESUME_FLOATING 176
#define RESUME_VECTORS 320
#define RESUME_POINT_SIZE 512
