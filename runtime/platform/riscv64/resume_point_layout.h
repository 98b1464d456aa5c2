// The layout of a resume point on riscv64, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). s0 to s11 are the general registers a call preserves,
// fs0 to fs11 the floating-point ones.

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 8
#define RESUME_REGISTERS 16
#define RESUME_FLOATING 112
#define RESUME_POINT_SIZE 208
