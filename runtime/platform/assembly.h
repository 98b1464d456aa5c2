// What the runtime's assembly routines begin and end with, on every processor: included by each
// .S file of the platform folders.

#pragma once

// Assembler syntax, which the C++ formatter would break apart.
// clang-format off
// A global routine in the code, and its label.
#define ROUTINE(name) .text; .globl name; .type name, %function; name:
// Its size, once its last instruction (or its traceback table) is written.
#define END_ROUTINE(name) .size name, .-name
// The same for a routine that debuggers unwind through: with call-frame information, kept with
// the debug information as the compiled code's is (nothing unwinds at run time: there are no
// exceptions, and the backtrace follows the frame records).
#define UNWOUND_ROUTINE(name) ROUTINE(name); .cfi_sections .debug_frame; .cfi_startproc
#define END_UNWOUND_ROUTINE(name) .cfi_endproc; END_ROUTINE(name)
// The program's stack is not executable.
#define NO_EXECUTABLE_STACK .section .note.GNU-stack, "", %progbits
// clang-format on
