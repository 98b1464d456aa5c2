#pragma once

// How the generic runtime sees the frames of 32-bit ARM (frame_record.hpp): what differs from
// runtime/platform/generic/processor_layout.hpp.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The return address lies this far past the caller's frame.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 4;

// In ARM code GCC's fp points at the saved return address (lr), with the caller's fp just
// below it, at -4.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t) {
  return frame - 4;
}

}  // namespace runtime::platform

#define OWN_RETURN_ADDRESS_OFFSET
#define OWN_FRAME_RECORD_ADDRESS
#include "runtime/platform/generic/processor_layout.hpp"
