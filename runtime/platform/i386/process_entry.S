// ProcessEntry(argumentCount, argumentVector, environmentVector, routine): keeps the start
// values, runs StartUp, runs the routine with the frame link cleared, then ExitSequence.
// Written here because clearing the frame link is not something C++ can say.

        .text
        .globl  ProcessEntry
        .type   ProcessEntry, @function
ProcessEntry:
        .cfi_startproc
        pushl   %ebp
        .cfi_def_cfa_offset 8
        .cfi_offset %ebp, -8
        movl    %esp, %ebp
        .cfi_def_cfa_register %ebp
        pushl   %ebx
        .cfi_offset %ebx, -12
        subl    $4, %esp  // keeps the stack 16-byte aligned at the calls below
        movl    8(%ebp), %eax
        movl    %eax, StartValues
        movl    12(%ebp), %eax
        movl    %eax, StartValues+4
        movl    16(%ebp), %eax
        movl    %eax, StartValues+8
        movl    20(%ebp), %ebx  // the routine, kept across StartUp
        call    StartUp
        .cfi_def_cfa %esp, 16
        // Clear the frame link: every backtrace ends at the routine's own frame, whose return
        // address leads back here.
        xorl    %ebp, %ebp
        call    *%ebx
        call    ExitSequence
        ud2
        .cfi_endproc
        .size   ProcessEntry, .-ProcessEntry

// The kernel's system-call entry, from the auxiliary vector (see process_start.S), or null: then
// system calls use int $0x80, as in a hosted build, which has no _start of its own.
        .bss
        .globl  SystemCallEntry
        .type   SystemCallEntry, @object
        .align  4
SystemCallEntry:
        .zero   4
        .size   SystemCallEntry, 4

// Where _start found the auxiliary vector, behind the environment's null; null in a hosted build.
// Kept for the tests, which compare it with the environment that the program received.
        .globl  AuxiliaryVector
        .type   AuxiliaryVector, @object
        .align  4
AuxiliaryVector:
        .zero   4
        .size   AuxiliaryVector, 4

        .section .note.GNU-stack,"",@progbits
