// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine, then ExitSequence. Written here because ending the
// frame chain is not something C++ can say.
//
// A frame record lies at the top of each frame, just below the caller's stack pointer: the
// caller's frame, then the return address (frame_record.hpp). This routine's own record names
// the frame just above it and the return address 0, so every backtrace ends at the frame of the
// routine, whose return address leads back here.

        .text
        .globl  ProcessEntry
        .type   ProcessEntry, @function
        .ent    ProcessEntry
ProcessEntry:
        .cfi_startproc
        daddiu  $sp, $sp, -32
        .cfi_def_cfa_offset 32
        daddiu  $t0, $sp, 32
        sd      $t0, 16($sp)
        sd      $zero, 24($sp)
        move    $fp, $sp
        move    $s0, $a3  // the routine, kept across StartUp
        sll     $a0, $a0, 0
        dla     $t0, StartValues
        sd      $a0, 0($t0)
        sd      $a1, 8($t0)
        sd      $a2, 16($t0)
        jal     StartUp
        jalr    $s0
        jal     ExitSequence
        break
        .cfi_endproc
        .end    ProcessEntry
        .size   ProcessEntry, .-ProcessEntry

        .section .note.GNU-stack,"",@progbits
