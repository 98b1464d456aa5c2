// SaveResumePoint and ResumeAt on i386 (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        UNWOUND_ROUTINE(SaveResumePoint)
        movl    4(%esp), %edx
        movl    (%esp), %eax
        movl    %eax, RESUME_RETURN_ADDRESS(%edx)
        leal    4(%esp), %eax
        movl    %eax, RESUME_STACK_POINTER(%edx)
        movl    %ebp, RESUME_REGISTERS(%edx)
        movl    %ebx, RESUME_REGISTERS+4(%edx)
        movl    %esi, RESUME_REGISTERS+8(%edx)
        movl    %edi, RESUME_REGISTERS+12(%edx)
        xorl    %eax, %eax
        ret
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        movl    4(%esp), %edx
        movl    RESUME_REGISTERS(%edx), %ebp
        movl    RESUME_REGISTERS+4(%edx), %ebx
        movl    RESUME_REGISTERS+8(%edx), %esi
        movl    RESUME_REGISTERS+12(%edx), %edi
        movl    RESUME_STACK_POINTER(%edx), %esp
        movl    $1, %eax
        jmpl    *RESUME_RETURN_ADDRESS(%edx)
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
