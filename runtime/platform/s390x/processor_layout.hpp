#pragma once

// How the generic runtime sees the frames of s390x (frame_record.hpp): the names of
// runtime/platform/generic/processor_layout.hpp.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The return address lies this far past the caller's frame.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 112;

// The frame of a running routine is its frame address.
inline std::uintptr_t FrameOf(const void* frameAddress) {
  return reinterpret_cast<std::uintptr_t>(frameAddress);
}

// A routine's frame, as __builtin_frame_address gives it with -mbackchain, is the stack pointer
// it was called with: its caller's frame area. There the back chain (the caller's frame) lies at
// 0, written by the caller's prologue, and the routine's own prologue saves r14, the return
// address, at 112, the slot of r14 in the area that the standard frame layout keeps for r2 to
// r15.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t) {
  return frame;
}

}  // namespace runtime::platform
