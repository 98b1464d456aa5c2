// SaveResumePoint and ResumeAt on x86-64 (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        UNWOUND_ROUTINE(SaveResumePoint)
        movq    (%rsp), %rax
        movq    %rax, RESUME_RETURN_ADDRESS(%rdi)
        leaq    8(%rsp), %rax
        movq    %rax, RESUME_STACK_POINTER(%rdi)
        movq    %rbp, RESUME_REGISTERS(%rdi)
        movq    %rbx, RESUME_REGISTERS+8(%rdi)
        movq    %r12, RESUME_REGISTERS+16(%rdi)
        movq    %r13, RESUME_REGISTERS+24(%rdi)
        movq    %r14, RESUME_REGISTERS+32(%rdi)
        movq    %r15, RESUME_REGISTERS+40(%rdi)
        xorl    %eax, %eax
        ret
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        movq    RESUME_REGISTERS(%rdi), %rbp
        movq    RESUME_REGISTERS+8(%rdi), %rbx
        movq    RESUME_REGISTERS+16(%rdi), %r12
        movq    RESUME_REGISTERS+24(%rdi), %r13
        movq    RESUME_REGISTERS+32(%rdi), %r14
        movq    RESUME_REGISTERS+40(%rdi), %r15
        movq    RESUME_STACK_POINTER(%rdi), %rsp
        movl    $1, %eax
        jmpq    *RESUME_RETURN_ADDRESS(%rdi)
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
