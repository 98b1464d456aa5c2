#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>

namespace runtime::platform {

// Where the frame record lies relative to the frame register's value. s0 points just above the
// frame: the caller's s0 lies at -16, the return address (ra) at -8.
inline constexpr std::ptrdiff_t kFrameRecordOffset = -16;
// The return address follows the caller's frame directly.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 8;

// The words of a resume point (resume_point.S).
inline constexpr std::size_t kResumePointWords = 26;

}  // namespace runtime::platform
