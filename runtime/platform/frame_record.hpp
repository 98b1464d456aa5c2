#pragma once

// The frame record of a running routine, as the frame chain holds it: the caller's frame (none for
// the outermost routine) and the return address into the caller. Where the two words lie
// relative to the routine's frame is a fact of the processor (processor_layout.hpp): the caller's
// frame at kFrameRecordOffset, the return address kReturnAddressOffset bytes above that word.

#include <cstdint>

#include "processor_layout.hpp"

namespace runtime::platform {

// The frame of the running routine, from its frame address (__builtin_frame_address(0)): that
// address, or the word it points at where the routine's record lies in its caller's frame
// (kFrameHeldAtFrameAddress).
inline std::uintptr_t FrameOf(const void* frameAddress) {
  if constexpr (kFrameHeldAtFrameAddress) {
    return *static_cast<const volatile std::uintptr_t*>(frameAddress);
  } else {
    return reinterpret_cast<std::uintptr_t>(frameAddress);
  }
}

// The word of the record of the routine with the given frame that holds its caller's frame.
inline volatile std::uintptr_t& CallerFrameWord(std::uintptr_t frame) {
  return *reinterpret_cast<volatile std::uintptr_t*>(frame + kFrameRecordOffset);
}

inline std::uintptr_t CallerFrameOf(std::uintptr_t frame) {
  return CallerFrameWord(frame);
}

inline std::uintptr_t ReturnAddressOf(std::uintptr_t frame) {
  return *reinterpret_cast<const volatile std::uintptr_t*>(frame + kFrameRecordOffset +
                                                           kReturnAddressOffset);
}

}  // namespace runtime::platform
