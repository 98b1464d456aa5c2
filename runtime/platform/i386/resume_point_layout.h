// The layout of a resume point on i386, in bytes: stated once for resume_point.S and for the
// C++ (runtime/platform/resume_point.hpp). The registers a call preserves: ebp, ebx, esi, edi.

#pragma once

#define RESUME_RETURN_ADDRESS 0
#define RESUME_STACK_POINTER 4
#define RESUME_REGISTERS 8
#define RESUME_POINT_SIZE 24
