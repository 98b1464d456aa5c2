#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>

namespace runtime::platform {

// The frame pointer (fp) points to the bottom of a frame, where the stack pointer stands, and the
// record lies at the top, at an offset that depends on the routine's frame size: the caller's fp
// just below the caller's stack pointer minus 8, the return address (ra) above it. The caller's
// fp is the caller's stack pointer, so the record is the first word at or above the frame that
// holds its own address + 16 (frame_record.hpp searches for it).
#define LAUNCH_LIMITER_FRAME_RECORD_AT_FRAME_TOP 1
// How far above the frame pointer the record is searched for: beyond every frame of the program.
inline constexpr std::size_t kFrameRecordSearchLimit = 0x10000;

// The words of a resume point (resume_point.S).
inline constexpr std::size_t kResumePointWords = 20;

}  // namespace runtime::platform
