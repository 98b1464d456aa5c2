// The layout of a resume point on s390x, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). r6 to r15 with one store, as the instruction takes them:
// r6 to r13 the general registers a call preserves, r14 the return address, r15 the stack pointer;
// then f8 to f15.

#pragma once

#define RESUME_REGISTERS 0
#define RESUME_FLOATING 80
#define RESUME_POINT_SIZE 144
