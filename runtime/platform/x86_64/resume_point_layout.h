// The layout of a resume point on x86-64, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). The registers a call preserves: rbp, rbx, r12, r13, r14,
// r15.

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 8
#define RESUME_REGISTERS 16
#define RESUME_POINT_SIZE 64
