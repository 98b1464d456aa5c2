#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>

namespace runtime::platform {

// Where the frame record lies relative to the frame register's value. In ARM code GCC's fp points
// at the saved return address (lr), with the caller's fp just below it, at -4.
inline constexpr std::ptrdiff_t kFrameRecordOffset = -4;
inline constexpr std::ptrdiff_t kReturnAddressOffset = 4;
inline constexpr bool kFrameHeldAtFrameAddress = false;

// The words of a resume point (resume_point.S): lr, sp, r4 to r11, and d8 to d15 where the
// floating-point registers exist.
#if defined(__ARM_FP)
inline constexpr std::size_t kResumePointWords = 26;
#else
inline constexpr std::size_t kResumePointWords = 10;
#endif

}  // namespace runtime::platform
