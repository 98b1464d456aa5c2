#include "runtime/failure.hpp"

#include "runtime/error_report.hpp"
#include "runtime/exit_codes.hpp"
#include "runtime/io_result.hpp"
#include "runtime/platform/frame_record.hpp"
#include "runtime/stop_process.hpp"

namespace runtime {

RunTimeError LastRunTimeError = {0, 0, nullptr};
ProtectedBlock* BlockStack = nullptr;
Failure* PendingFailures = nullptr;

namespace {

Failure FailurePool[kFailurePoolSize];
Failure* FreeFailures = nullptr;

[[noreturn]] void StopUnhandled() {
  const std::uint16_t code = LastRunTimeError.Code;
  StopProcess(code <= kHighestExitCode ? code : kHighestExitCode);
}

[[noreturn]] void ResumeInnermostBlock() {
  platform::Resume(BlockStack->resumePoint);
}

[[noreturn]] void RaiseFailure(CodeAddress location) {
  Failure* failure = FreeFailures;
  // Without storage the failure cannot travel: it ends the process as unhandled.
  if (failure == nullptr) StopUnhandled();
  FreeFailures = failure->older;
  failure->location = location;
  failure->older = PendingFailures;
  PendingFailures = failure;
  ResumeInnermostBlock();
}

void ReturnToPool(Failure* failure) {
  failure->older = FreeFailures;
  FreeFailures = failure;
}

// The frame of the routine that called the routine running this, read through the frame link.
[[gnu::always_inline]] inline StackFrame CallerFrame(const void* ownFrameAddress,
                                                     std::uintptr_t ownCode) {
  return reinterpret_cast<StackFrame>(
      platform::CallerFrameOf(platform::FrameOf(ownFrameAddress), ownCode));
}

// The backtrace is taken now, while the frames of the error are still on the stack: a failure
// may yet unwind through cleanups whose calls reuse them.
void RecordRunTimeError(std::int32_t code, CodeAddress location, StackFrame frame) {
  RecordBacktrace(frame, location);
  LastRunTimeError = {static_cast<std::uint16_t>(code), location, frame};
}

}  // namespace

[[gnu::noinline]] void CheckIoResult() {
  const std::uint16_t code = IoResultCode;
  if (code == 0) return;
  IoResultCode = 0;
  HandleRunTimeError(
      code, platform::CallBefore(reinterpret_cast<CodeAddress>(__builtin_return_address(0))),
      CallerFrame(__builtin_frame_address(0), platform::CodeHere()));
}

void HandleRunTimeError(std::int32_t code, CodeAddress location, StackFrame frame) {
  RecordRunTimeError(code, location, frame);
  if (BlockStack != nullptr) RaiseFailure(location);
  StopUnhandled();
}

[[gnu::noinline]] void StopOnRunTimeError(std::int32_t code) {
  RecordRunTimeError(
      code, platform::CallBefore(reinterpret_cast<CodeAddress>(__builtin_return_address(0))),
      CallerFrame(__builtin_frame_address(0), platform::CodeHere()));
  StopUnhandled();
}

void Reraise() {
  if (BlockStack == nullptr) StopUnhandled();
  ResumeInnermostBlock();
}

void ReraiseCaught() {
  // The handler's own entry is the innermost; the caught failure is still the newest pending.
  if (BlockStack == nullptr || PendingFailures == nullptr) StopProcess(kBlockStackBroken);
  BlockStack = BlockStack->outer;
  Reraise();
}

void ResetFailureStacks() {
  BlockStack = nullptr;
  PendingFailures = nullptr;
  FreeFailures = nullptr;
  for (Failure& failure : FailurePool) ReturnToPool(&failure);
}

void ForgetProtectedBlocks() {
  BlockStack = nullptr;
}

void EnterBlock(ProtectedBlock& block) {
  block.outer = BlockStack;
  BlockStack = &block;
}

void LeaveBlock() {
  if (BlockStack == nullptr) StopProcess(kBlockStackBroken);
  BlockStack = BlockStack->outer;
}

void EnterHandler(ProtectedBlock& block) {
  if (PendingFailures == nullptr) StopProcess(kBlockStackBroken);
  EnterBlock(block);
}

void DiscardHandledFailure() {
  Failure* handled = PendingFailures;
  if (handled == nullptr) StopProcess(kFailureStackBroken);
  PendingFailures = handled->older;
  ReturnToPool(handled);
  LastRunTimeError.Location = 0;
}

void DiscardReplacedFailure() {
  Failure* newest = PendingFailures;
  if (newest == nullptr || newest->older == nullptr) StopProcess(kFailureStackBroken);
  Failure* replaced = newest->older;
  newest->older = replaced->older;
  ReturnToPool(replaced);
}

}  // namespace runtime
