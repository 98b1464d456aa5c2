#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>

namespace runtime::platform {

// Where the frame record lies relative to the frame register's value. rbp points at the frame
// record: the caller's rbp, then the return address.
inline constexpr std::ptrdiff_t kFrameRecordOffset = 0;
// The return address follows the caller's frame directly.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 8;

// The words of a resume point (resume_point.S).
inline constexpr std::size_t kResumePointWords = 8;

}  // namespace runtime::platform
