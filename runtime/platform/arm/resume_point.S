// SaveResumePoint and ResumeAt on 32-bit ARM (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        .syntax unified
        .arm
        UNWOUND_ROUTINE(SaveResumePoint)
        str     lr, [r0, #RESUME_RETURN_ADDRESS]
        str     sp, [r0, #RESUME_STACK_POINTER]
        add     ip, r0, #RESUME_REGISTERS
        stm     ip, {r4-r11}
#if defined(__ARM_FP)
        add     ip, r0, #RESUME_FLOATING
        vstm    ip, {d8-d15}
#endif
        mov     r0, #0
        bx      lr
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        add     ip, r0, #RESUME_REGISTERS
        ldm     ip, {r4-r11}
#if defined(__ARM_FP)
        add     ip, r0, #RESUME_FLOATING
        vldm    ip, {d8-d15}
#endif
        ldr     sp, [r0, #RESUME_STACK_POINTER]
        ldr     lr, [r0, #RESUME_RETURN_ADDRESS]
        mov     r0, #1
        bx      lr
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
