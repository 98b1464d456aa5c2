#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>

namespace runtime::platform {

// A routine's frame, as __builtin_frame_address gives it with -mbackchain, is the stack pointer it
// was called with: its caller's frame area. There the back chain (the caller's frame) lies at 0,
// written by the caller's prologue, and the routine's own prologue saves r14, the return address,
// at 112, the slot of r14 in the area that the standard frame layout keeps for r2 to r15.
inline constexpr std::ptrdiff_t kFrameRecordOffset = 0;
inline constexpr std::ptrdiff_t kReturnAddressOffset = 112;
inline constexpr bool kFrameHeldAtFrameAddress = false;

// The words of a resume point (resume_point.S).
inline constexpr std::size_t kResumePointWords = 18;

}  // namespace runtime::platform
