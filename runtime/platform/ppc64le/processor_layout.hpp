#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>

namespace runtime::platform {

// A routine's frame record lies in its caller's stack frame: at 0 the caller's back chain (the
// stack pointer at the caller's own entry, which is where the caller's record lies), at 16 the
// LR save word, where the routine keeps its return address. So the frame of a routine is the
// stack pointer at its entry, which its own frame keeps as its back chain at the frame address
// (r1 and r31 after its prologue).
inline constexpr std::ptrdiff_t kFrameRecordOffset = 0;
inline constexpr std::ptrdiff_t kReturnAddressOffset = 16;
inline constexpr bool kFrameHeldAtFrameAddress = true;

// The words of a resume point (resume_point.S).
inline constexpr std::size_t kResumePointWords = 64;

}  // namespace runtime::platform
