// SystemCallRecordingSuccess on mips64el (runtime/platform/recorded_system_call.hpp). The kernel
// answers in v0 and flags an error in a3, with the positive error number in v0. The byte's address
// stays in a5, which the kernel leaves alone across syscall: between SystemCallReturned and
// SuccessRecorded the answer is in v0 and a3 and the address in a5. The error number is negated
// only past the window.

#include "runtime/platform/assembly.h"

        .text
        .set    noreorder
        .globl  SystemCallReturned
        .globl  SuccessRecorded
        .ent    SystemCallRecordingSuccess
        ROUTINE(SystemCallRecordingSuccess)
        move    $v0, $a0
        move    $a0, $a1
        move    $a1, $a2
        move    $a2, $a3
        move    $a3, $a4
        syscall
SystemCallReturned:
        bnez    $a3, 1f
        li      $t0, 1  // in the branch's delay slot: on both paths
        sb      $t0, 0($a5)
SuccessRecorded:
        jr      $ra
        nop
1:      jr      $ra
        dsubu   $v0, $zero, $v0
        .end    SystemCallRecordingSuccess
        END_ROUTINE(SystemCallRecordingSuccess)
        .set    reorder

        NO_EXECUTABLE_STACK
