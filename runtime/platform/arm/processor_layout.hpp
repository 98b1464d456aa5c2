#pragma once

// How the generic runtime sees the frames of 32-bit ARM (frame_record.hpp): the names of
// runtime/platform/generic/processor_layout.hpp.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The return address lies this far past the caller's frame.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 4;

// The frame of a running routine is its frame address.
inline std::uintptr_t FrameOf(const void* frameAddress) {
  return reinterpret_cast<std::uintptr_t>(frameAddress);
}

// In ARM code GCC's fp points at the saved return address (lr), with the caller's fp just
// below it, at -4.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t) {
  return frame - 4;
}

}  // namespace runtime::platform
