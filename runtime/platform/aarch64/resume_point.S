// SaveResumePoint and ResumeAt on aarch64 (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h (x30 and the stack pointer as one pair).

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        UNWOUND_ROUTINE(SaveResumePoint)
        mov     x9, sp
        stp     x30, x9, [x0, #RESUME_RETURN_ADDRESS]
        stp     x29, x19, [x0, #RESUME_REGISTERS]
        stp     x20, x21, [x0, #RESUME_REGISTERS+16]
        stp     x22, x23, [x0, #RESUME_REGISTERS+32]
        stp     x24, x25, [x0, #RESUME_REGISTERS+48]
        stp     x26, x27, [x0, #RESUME_REGISTERS+64]
        str     x28, [x0, #RESUME_REGISTERS+80]
        stp     d8, d9, [x0, #RESUME_FLOATING]
        stp     d10, d11, [x0, #RESUME_FLOATING+16]
        stp     d12, d13, [x0, #RESUME_FLOATING+32]
        stp     d14, d15, [x0, #RESUME_FLOATING+48]
        mov     w0, #0
        ret
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        ldp     x30, x9, [x0, #RESUME_RETURN_ADDRESS]
        ldp     x29, x19, [x0, #RESUME_REGISTERS]
        ldp     x20, x21, [x0, #RESUME_REGISTERS+16]
        ldp     x22, x23, [x0, #RESUME_REGISTERS+32]
        ldp     x24, x25, [x0, #RESUME_REGISTERS+48]
        ldp     x26, x27, [x0, #RESUME_REGISTERS+64]
        ldr     x28, [x0, #RESUME_REGISTERS+80]
        ldp     d8, d9, [x0, #RESUME_FLOATING]
        ldp     d10, d11, [x0, #RESUME_FLOATING+16]
        ldp     d12, d13, [x0, #RESUME_FLOATING+32]
        ldp     d14, d15, [x0, #RESUME_FLOATING+48]
        mov     sp, x9
        mov     w0, #1
        ret
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
