// Data of i386's system calls, kept by _start (process_start.S) and read by SystemCall
// (system_call.hpp).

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
