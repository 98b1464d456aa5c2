// SaveResumePoint and ResumeAt on s390x (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        UNWOUND_ROUTINE(SaveResumePoint)
        stmg    %r6, %r15, RESUME_REGISTERS(%r2)
        std     %f8, RESUME_FLOATING(%r2)
        std     %f9, RESUME_FLOATING+8(%r2)
        std     %f10, RESUME_FLOATING+16(%r2)
        std     %f11, RESUME_FLOATING+24(%r2)
        std     %f12, RESUME_FLOATING+32(%r2)
        std     %f13, RESUME_FLOATING+40(%r2)
        std     %f14, RESUME_FLOATING+48(%r2)
        std     %f15, RESUME_FLOATING+56(%r2)
        lghi    %r2, 0
        br      %r14
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        ld      %f8, RESUME_FLOATING(%r2)
        ld      %f9, RESUME_FLOATING+8(%r2)
        ld      %f10, RESUME_FLOATING+16(%r2)
        ld      %f11, RESUME_FLOATING+24(%r2)
        ld      %f12, RESUME_FLOATING+32(%r2)
        ld      %f13, RESUME_FLOATING+40(%r2)
        ld      %f14, RESUME_FLOATING+48(%r2)
        ld      %f15, RESUME_FLOATING+56(%r2)
        lmg     %r6, %r15, RESUME_REGISTERS(%r2)
        lghi    %r2, 1
        br      %r14
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
