#pragma once

// How the generic runtime sees the frames of riscv64 (frame_record.hpp): what differs from
// runtime/platform/generic/processor_layout.hpp.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The return address lies this far past the caller's frame.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 8;

// s0 points just above the frame: the caller's s0 lies at -16, the return address (ra)
// at -8.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t) {
  return frame - 16;
}

}  // namespace runtime::platform

#define OWN_RETURN_ADDRESS_OFFSET
#define OWN_FRAME_RECORD_ADDRESS
#include "runtime/platform/generic/processor_layout.hpp"
