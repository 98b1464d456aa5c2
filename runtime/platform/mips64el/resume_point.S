// SaveResumePoint and ResumeAt on mips64el (runtime/platform/resume_point.hpp).
// The layout of a point: resume_point_layout.h.

#include "runtime/platform/assembly.h"
#include "resume_point_layout.h"

        .text
        .ent    SaveResumePoint
        UNWOUND_ROUTINE(SaveResumePoint)
        sd      $ra, RESUME_RETURN_ADDRESS($a0)
        sd      $sp, RESUME_STACK_POINTER($a0)
        sd      $fp, RESUME_REGISTERS($a0)
        sd      $gp, RESUME_REGISTERS+8($a0)
        sd      $s0, RESUME_REGISTERS+16($a0)
        sd      $s1, RESUME_REGISTERS+24($a0)
        sd      $s2, RESUME_REGISTERS+32($a0)
        sd      $s3, RESUME_REGISTERS+40($a0)
        sd      $s4, RESUME_REGISTERS+48($a0)
        sd      $s5, RESUME_REGISTERS+56($a0)
        sd      $s6, RESUME_REGISTERS+64($a0)
        sd      $s7, RESUME_REGISTERS+72($a0)
        sdc1    $f24, RESUME_FLOATING($a0)
        sdc1    $f25, RESUME_FLOATING+8($a0)
        sdc1    $f26, RESUME_FLOATING+16($a0)
        sdc1    $f27, RESUME_FLOATING+24($a0)
        sdc1    $f28, RESUME_FLOATING+32($a0)
        sdc1    $f29, RESUME_FLOATING+40($a0)
        sdc1    $f30, RESUME_FLOATING+48($a0)
        sdc1    $f31, RESUME_FLOATING+56($a0)
        move    $v0, $zero
        jr      $ra
        .cfi_endproc
        .end    SaveResumePoint
        END_ROUTINE(SaveResumePoint)

        .text
        .ent    ResumeAt
        UNWOUND_ROUTINE(ResumeAt)
        ld      $ra, RESUME_RETURN_ADDRESS($a0)
        ld      $sp, RESUME_STACK_POINTER($a0)
        ld      $fp, RESUME_REGISTERS($a0)
        ld      $gp, RESUME_REGISTERS+8($a0)
        ld      $s0, RESUME_REGISTERS+16($a0)
        ld      $s1, RESUME_REGISTERS+24($a0)
        ld      $s2, RESUME_REGISTERS+32($a0)
        ld      $s3, RESUME_REGISTERS+40($a0)
        ld      $s4, RESUME_REGISTERS+48($a0)
        ld      $s5, RESUME_REGISTERS+56($a0)
        ld      $s6, RESUME_REGISTERS+64($a0)
        ld      $s7, RESUME_REGISTERS+72($a0)
        ldc1    $f24, RESUME_FLOATING($a0)
        ldc1    $f25, RESUME_FLOATING+8($a0)
        ldc1    $f26, RESUME_FLOATING+16($a0)
        ldc1    $f27, RESUME_FLOATING+24($a0)
        ldc1    $f28, RESUME_FLOATING+32($a0)
        ldc1    $f29, RESUME_FLOATING+40($a0)
        ldc1    $f30, RESUME_FLOATING+48($a0)
        ldc1    $f31, RESUME_FLOATING+56($a0)
        li      $v0, 1
        jr      $ra
        .cfi_endproc
        .end    ResumeAt
        END_ROUTINE(ResumeAt)

        NO_EXECUTABLE_STACK
