// EnterHandleRunTimeError: where a thread goes on after a fault. The fault handler leaves the
// code in r3, the faulting instruction's address in r4 and the stack pointer of the fault in r5,
// and writes nothing into the interrupted stack. LR is still what the faulting routine had in it.
// Here, with the kernel's saved context restored and gone, the faulting address becomes the
// return address, so that HandleRunTimeError runs as if the faulting instruction had called it.
//
// The frame handed on is the faulting routine's (processor_layout.hpp): the stack pointer at its
// entry. Its record lies in its caller's frame, and the return address is there only when the
// routine saved LR. Which routine it is, the traceback table says that the compiler puts after
// every routine, and the runtime's own routines carry too: the first zero word at or after the
// faulting address starts it; its fourth byte's lowest bit is set when the routine saves LR, its
// fifth byte's highest bit when it makes a frame of its own. So:
// - a routine with a frame of its own: its frame is that frame's back chain; without one, the
//   stack pointer of the fault;
// - a routine that does not save LR: its return address is still in LR, and goes into the LR
//   save word of its record, where the routine itself would have kept it;
// - no table (the faulting address outside the program's code, as after a call through a wild
//   pointer): taken as a routine without frame that has not saved LR, which makes the caller's
//   return address the first of the backtrace.
// A signal from outside that strikes in a prologue or an epilogue, where the frame is not whole,
// may make the backtrace miss one routine, as on the other processors.
//
// The protected zone below the stack pointer (288 bytes) is left alone, as a signal frame leaves
// it; below it, the stub makes a frame of 32 bytes whose back chain is the stack pointer of the
// fault.

#include "runtime/platform/assembly.h"

        .abiversion 2
        ROUTINE(EnterHandleRunTimeError)
        lis     2, .TOC.@ha
        addi    2, 2, .TOC.@l
        mflr    6  // the faulting routine's LR
        mr      7, 5  // its frame, unless the table says otherwise
        li      8, 0  // the table's flags: none, unless found
        li      12, 0
        lis     9, __executable_start@ha
        addi    9, 9, __executable_start@l
        lis     10, etext@ha
        addi    10, 10, etext@l
        clrrdi  11, 4, 2
        cmpld   11, 9
        blt     2f
1:      cmpld   11, 10
        bge     2f
        lwz     0, 0(11)
        addi    11, 11, 4
        cmpwi   0, 0
        bne     1b
        lbz     8, 3(11)  // the fourth byte of the table
        lbz     12, 4(11)  // the fifth
2:      andi.   0, 12, 0x80  // a frame of its own
        beq     3f
        ld      7, 0(5)
3:      andi.   0, 8, 0x01  // LR saved
        bne     4f
        std     6, 16(7)
4:      mtlr    4
        addi    1, 5, -320  // below the protected zone, room for the stub's frame
        clrrdi  1, 1, 4
        std     5, 0(1)
        mr      5, 7
        b       HandleRunTimeError
        .long   0
        .byte   0, 0, 0, 0, 0x80, 0, 0, 0
        END_ROUTINE(EnterHandleRunTimeError)

        NO_EXECUTABLE_STACK
