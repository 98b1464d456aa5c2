// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in a0, the faulting instruction's address in a1 and the frame (fp) in a2, and writes
// nothing into the interrupted stack. Here, with the kernel's saved context restored and gone,
// the faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it.
//
// A frame's record lies at its top (frame_record.hpp): the caller's fp, which is the caller's
// stack pointer, then the return address. A routine that calls nothing keeps ra in its register
// and saves only the caller's fp, in the frame's top word, which so holds its own address + 8
// where a whole record's first word holds its own address + 16. For such a frame the whole
// record is made in its top 16 bytes (the routine will not run again), from the caller's fp and
// ra. The frame is searched only where it lies on this stack, at or just above the stack pointer.

        .text
        .globl  EnterHandleRunTimeError
        .type   EnterHandleRunTimeError, @function
        .ent    EnterHandleRunTimeError
EnterHandleRunTimeError:
        li      $t0, -16
        and     $sp, $sp, $t0
        dsubu   $t0, $a2, $sp
        li      $t3, 0x10000
        sltu    $t1, $t0, $t3
        beqz    $t1, 3f  // no frame of this stack: nothing to read
        move    $t1, $a2
        daddu   $t3, $a2, $t3
1:      ld      $t0, 0($t1)
        dsubu   $t0, $t0, $t1
        daddiu  $t2, $t0, -16
        beqz    $t2, 3f  // a whole record
        daddiu  $t2, $t0, -8
        beqz    $t2, 2f  // the caller's fp alone
        daddiu  $t1, $t1, 8
        sltu    $t0, $t1, $t3
        bnez    $t0, 1b
        b       3f
2:      ld      $t0, 0($t1)
        sd      $t0, -8($t1)
        sd      $ra, 0($t1)
3:      move    $ra, $a1
        j       HandleRunTimeError
        .end    EnterHandleRunTimeError
        .size   EnterHandleRunTimeError, .-EnterHandleRunTimeError

        .section .note.GNU-stack,"",@progbits
