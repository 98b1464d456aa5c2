// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in a0, the faulting instruction's address in a1 and the frame (fp) in a2, and writes
// nothing into the interrupted stack. Here, with the kernel's saved context restored and gone,
// the faulting address becomes the return address, so that HandleRunTimeError runs as if the
// faulting instruction had called it.
//
// A frame's record lies at its top (processor_layout.hpp): the caller's fp, then the return
// address. A routine that calls nothing keeps ra in its register and saves only the caller's fp,
// in the frame's top word, where others keep the return address, a code address. For such a
// frame the whole record is made in its top 16 bytes (the routine will not run again), from the
// caller's fp and ra. The frame's size comes from the instruction that made it, the
// nearest daddiu sp, sp, -size before the faulting one; the frame is only read where it lies on
// this stack, at or just above the stack pointer, and the code only inside the program's.

        .text
        .globl  EnterHandleRunTimeError
        .type   EnterHandleRunTimeError, @function
        .ent    EnterHandleRunTimeError
EnterHandleRunTimeError:
        li      $t0, -16
        and     $sp, $sp, $t0
        dsubu   $t0, $a2, $sp
        li      $t3, 0x10000
        sltu    $t0, $t0, $t3
        beqz    $t0, 3f  // no frame of this stack: nothing to read
        dla     $t3, etext
        sltu    $t0, $a1, $t3
        beqz    $t0, 3f  // not in the program's code
        dla     $t3, __executable_start
        li      $t8, 0xCF7B  // daddiu sp, sp, with a negative size, shifted right by 15
        daddiu  $t1, $a1, -4
1:      sltu    $t0, $t1, $t3
        bnez    $t0, 3f  // before the program's code
        lw      $t0, 0($t1)
        srl     $t0, $t0, 15
        beq     $t0, $t8, 2f
        daddiu  $t1, $t1, -4
        b       1b
2:      lhu     $t0, 0($t1)  // the size's low 16 bits (little-endian)
        li      $t2, 0x10000
        dsubu   $t0, $t2, $t0
        daddu   $t0, $a2, $t0  // the top of the frame
        ld      $t2, -8($t0)
        dla     $t1, etext
        sltu    $t1, $t2, $t1
        sltu    $t3, $t2, $t3
        bne     $t1, $t3, 3f  // a whole record: its top word is a return address into the code
        sd      $t2, -16($t0)
        sd      $ra, -8($t0)
3:      move    $ra, $a1
        j       HandleRunTimeError
        .end    EnterHandleRunTimeError
        .size   EnterHandleRunTimeError, .-EnterHandleRunTimeError

        .section .note.GNU-stack,"",@progbits
