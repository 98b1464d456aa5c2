#pragma once

// The run-time error report: what the exit sequence writes when an error location is set.

#include "runtime/run_time_error.hpp"
#include "runtime/text_file.hpp"

namespace runtime {

inline constexpr int kAddressDigits = 8;
inline constexpr int kBacktraceLineLength = 11;

// Exactly 8 upper-case hexadecimal digits. Only the low 32 bits of a wider address fit; the
// program's own code lies below 4 GiB, since it is linked at a fixed low address.
void FormatAddress(CodeAddress address, char (&text)[kAddressDigits]);
// "  $" followed by the 8 digits.
void FormatBacktraceLine(CodeAddress address, char (&text)[kBacktraceLineLength]);

inline constexpr int kBacktraceLimit = 257;
inline constexpr int kTerminalBacktraceLimit = 9;

// Takes the return addresses of the chain of frames from frame, each as the call it returns to
// (platform::CallBefore), at most 257, stopping at a frame that does not lie above the one before;
// location is an address in the routine of frame.
// A fault while a frame is read ends the walk silently. Run when a run-time error is recorded.
void RecordBacktrace(StackFrame frame, CodeAddress location);

// While RecordBacktrace reads frames, a fault ends the walk: the fault handler calls this
// first, and it does not return then.
void EndBacktraceOnFault();

// One line for each recorded call: at most 9 on a terminal, all of them otherwise.
void WriteBacktrace(TextFile& file);

// "Runtime error <code> at $<location>", the location's line, the backtrace, an empty line.
void WriteRunTimeErrorReport(TextFile& file);

}  // namespace runtime
