// SaveResumePoint and ResumeAt on riscv64 (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        UNWOUND_ROUTINE(SaveResumePoint)
        sd      ra, RESUME_RETURN_ADDRESS(a0)
        sd      sp, RESUME_STACK_POINTER(a0)
        sd      s0, RESUME_REGISTERS(a0)
        sd      s1, RESUME_REGISTERS+8(a0)
        sd      s2, RESUME_REGISTERS+16(a0)
        sd      s3, RESUME_REGISTERS+24(a0)
        sd      s4, RESUME_REGISTERS+32(a0)
        sd      s5, RESUME_REGISTERS+40(a0)
        sd      s6, RESUME_REGISTERS+48(a0)
        sd      s7, RESUME_REGISTERS+56(a0)
        sd      s8, RESUME_REGISTERS+64(a0)
        sd      s9, RESUME_REGISTERS+72(a0)
        sd      s10, RESUME_REGISTERS+80(a0)
        sd      s11, RESUME_REGISTERS+88(a0)
        fsd     fs0, RESUME_FLOATING(a0)
        fsd     fs1, RESUME_FLOATING+8(a0)
        fsd     fs2, RESUME_FLOATING+16(a0)
        fsd     fs3, RESUME_FLOATING+24(a0)
        fsd     fs4, RESUME_FLOATING+32(a0)
        fsd     fs5, RESUME_FLOATING+40(a0)
        fsd     fs6, RESUME_FLOATING+48(a0)
        fsd     fs7, RESUME_FLOATING+56(a0)
        fsd     fs8, RESUME_FLOATING+64(a0)
        fsd     fs9, RESUME_FLOATING+72(a0)
        fsd     fs10, RESUME_FLOATING+80(a0)
        fsd     fs11, RESUME_FLOATING+88(a0)
        li      a0, 0
        ret
        END_UNWOUND_ROUTINE(SaveResumePoint)

        UNWOUND_ROUTINE(ResumeAt)
        ld      ra, RESUME_RETURN_ADDRESS(a0)
        ld      sp, RESUME_STACK_POINTER(a0)
        ld      s0, RESUME_REGISTERS(a0)
        ld      s1, RESUME_REGISTERS+8(a0)
        ld      s2, RESUME_REGISTERS+16(a0)
        ld      s3, RESUME_REGISTERS+24(a0)
        ld      s4, RESUME_REGISTERS+32(a0)
        ld      s5, RESUME_REGISTERS+40(a0)
        ld      s6, RESUME_REGISTERS+48(a0)
        ld      s7, RESUME_REGISTERS+56(a0)
        ld      s8, RESUME_REGISTERS+64(a0)
        ld      s9, RESUME_REGISTERS+72(a0)
        ld      s10, RESUME_REGISTERS+80(a0)
        ld      s11, RESUME_REGISTERS+88(a0)
        fld     fs0, RESUME_FLOATING(a0)
        fld     fs1, RESUME_FLOATING+8(a0)
        fld     fs2, RESUME_FLOATING+16(a0)
        fld     fs3, RESUME_FLOATING+24(a0)
        fld     fs4, RESUME_FLOATING+32(a0)
        fld     fs5, RESUME_FLOATING+40(a0)
        fld     fs6, RESUME_FLOATING+48(a0)
        fld     fs7, RESUME_FLOATING+56(a0)
        fld     fs8, RESUME_FLOATING+64(a0)
        fld     fs9, RESUME_FLOATING+72(a0)
        fld     fs10, RESUME_FLOATING+80(a0)
        fld     fs11, RESUME_FLOATING+88(a0)
        li      a0, 1
        ret
        END_UNWOUND_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
