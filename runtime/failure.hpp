#pragma once

// Failure propagation: run-time errors, the stack of protected blocks and the failures that
// travel to them.

#include <cstdint>

#include "runtime/platform/resume_point.hpp"
#include "runtime/run_time_error.hpp"

namespace runtime {

// How a cleanup block was left.
enum class WayOut { Completed, LeftLoop, Failed };

// An entry of BlockStack. It lives in the frame of the routine that holds the block, so
// entering and leaving a block allocates nothing.
struct ProtectedBlock {
  platform::ResumePoint resumePoint;
  ProtectedBlock* outer;
  WayOut wayOut;
};

// A raised failure that has not been discarded. Its code and frame are those it recorded in
// LastRunTimeError. Failures come from a fixed pool: when it is exhausted, the failure being
// raised ends the process as unhandled.
inline constexpr int kFailurePoolSize = 16;
struct Failure {
  CodeAddress location;
  Failure* older;
};

extern ProtectedBlock* BlockStack;
extern Failure* PendingFailures;

// Turns a pending IoResultCode into a run-time error at the check's call in the caller, with the
// caller's frame. Costs one test when the code is 0.
void CheckIoResult();

// Records the error, then raises a failure to the innermost protected block or, with none
// active, stops the process at once.
extern "C" [[noreturn]] void HandleRunTimeError(std::int32_t code, CodeAddress location,
                                                StackFrame frame);

// Records the error at the caller's call of this and stops the process as unhandled, whatever
// blocks are active: no handler and no cleanup runs.
[[noreturn]] void StopOnRunTimeError(std::int32_t code);

// Sends the newest pending failure on to the next-outer block, or stops the process.
[[noreturn]] void Reraise();

// Used directly in the handler of a catch-all block: sends the failure it caught on outward as
// if the block had not caught it, with the code, location and frame it recorded.
[[noreturn]] void ReraiseCaught();

// Empties both stacks and returns every failure to the pool.
void ResetFailureStacks();

// From now on the process is ending: no protected block is resumed any more, so a failure
// that arises now is unhandled.
void ForgetProtectedBlocks();

// The steps of the two block forms (see protected_blocks.hpp).
void EnterBlock(ProtectedBlock& block);
// Takes the innermost block off BlockStack: blocks are left in the reverse order of entry.
void LeaveBlock();
void EnterHandler(ProtectedBlock& block);
void DiscardHandledFailure();
void DiscardReplacedFailure();

}  // namespace runtime

// Runs a text-file operation and then CheckIoResult on one source line. The report's location is
// the call of the check (platform::CallBefore), so addr2line turns it into the line of the failed
// operation.
#define IoChecked(operation)    \
  do {                          \
    operation;                  \
    ::runtime::CheckIoResult(); \
  } while (false)
