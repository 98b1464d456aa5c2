#include "runtime/failure.hpp"

#include <cstdlib>

#include "runtime/io_result.hpp"
#include "runtime/process.hpp"

namespace runtime {

RunTimeError LastRunTimeError = {0, 0, nullptr};
ProtectedBlock* BlockStack = nullptr;
Failure* PendingFailures = nullptr;

namespace {

// Codes with which the failure machinery stops on its own inconsistent stacks.
constexpr std::int32_t kBlockStackBroken = 255;
constexpr std::int32_t kFailureStackBroken = 1;
constexpr std::uint16_t kHighestExitCode = 255;

[[noreturn]] void StopUnhandled() {
  const std::uint16_t code = LastRunTimeError.Code;
  StopProcess(code <= kHighestExitCode ? code : kHighestExitCode);
}

[[noreturn]] void ResumeInnermostBlock() {
  std::longjmp(BlockStack->resumePoint, 1);
}

[[noreturn]] void RaiseFailure(CodeAddress location) {
  auto* failure = static_cast<Failure*>(std::malloc(sizeof(Failure)));
  // Without storage the failure cannot travel: it ends the process as unhandled.
  if (failure == nullptr) StopUnhandled();
  failure->location = location;
  failure->older = PendingFailures;
  PendingFailures = failure;
  ResumeInnermostBlock();
}

// The frame of the routine that called the routine running this, read through the frame link.
[[gnu::always_inline]] inline StackFrame CallerFrame(const void* ownFrame) {
  return *static_cast<const StackFrame*>(ownFrame);
}

}  // namespace

[[gnu::noinline]] void CheckIoResult() {
  const std::uint16_t code = IoResultCode;
  if (code == 0) return;
  IoResultCode = 0;
  HandleRunTimeError(code, reinterpret_cast<CodeAddress>(__builtin_return_address(0)),
                     CallerFrame(__builtin_frame_address(0)));
}

void HandleRunTimeError(std::int32_t code, CodeAddress location, StackFrame frame) {
  LastRunTimeError = {static_cast<std::uint16_t>(code), location, frame};
  if (BlockStack != nullptr) RaiseFailure(location);
  StopUnhandled();
}

[[gnu::noinline]] void StopOnRunTimeError(std::int32_t code) {
  LastRunTimeError = {static_cast<std::uint16_t>(code),
                      reinterpret_cast<CodeAddress>(__builtin_return_address(0)),
                      CallerFrame(__builtin_frame_address(0))};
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
}

void EnterBlock(ProtectedBlock& block) {
  block.outer = BlockStack;
  BlockStack = &block;
}

void LeaveBlock(ProtectedBlock&) {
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
  std::free(handled);
  LastRunTimeError.Location = 0;
}

void DiscardReplacedFailure() {
  Failure* newest = PendingFailures;
  if (newest == nullptr || newest->older == nullptr) StopProcess(kFailureStackBroken);
  Failure* replaced = newest->older;
  newest->older = replaced->older;
  std::free(replaced);
}

}  // namespace runtime
