#pragma once

// The frame record of a running routine, as the frame chain holds it: the caller's frame (none for
// the outermost routine) and the return address into the caller. Where the two words lie
// relative to the routine's frame is a fact of the processor (processor_layout.hpp): the caller's
// frame at kFrameRecordOffset, the return address kReturnAddressOffset bytes above that word.
//
// Each function below also takes an address in the routine's code past the start of its frame
// (a return address into it, or the address of a fault in it). Only a processor whose record
// lies at a distance from the frame that the routine's code alone tells (mips64el: the frame
// register points to the bottom of the frame, the record lies at its top) reads it: its layout
// defines LAUNCH_LIMITER_FRAME_RECORD_FROM_CODE and FrameRecordAddress(frame, code).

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

// Where the record of the routine with the given frame and code begins: its caller-frame word.
inline std::uintptr_t RecordAddressOf(std::uintptr_t frame, [[maybe_unused]] std::uintptr_t code) {
#ifdef LAUNCH_LIMITER_FRAME_RECORD_FROM_CODE
  return FrameRecordAddress(frame, code);
#else
  return frame + kFrameRecordOffset;
#endif
}

// The word of the record of the routine with the given frame that holds its caller's frame.
inline volatile std::uintptr_t& CallerFrameWord(std::uintptr_t frame, std::uintptr_t code) {
  return *reinterpret_cast<volatile std::uintptr_t*>(RecordAddressOf(frame, code));
}

inline std::uintptr_t CallerFrameOf(std::uintptr_t frame, std::uintptr_t code) {
  return CallerFrameWord(frame, code);
}

inline std::uintptr_t ReturnAddressOf(std::uintptr_t frame, std::uintptr_t code) {
  return *reinterpret_cast<const volatile std::uintptr_t*>(RecordAddressOf(frame, code) +
                                                           kReturnAddressOffset);
}

// An address in the code of the routine that calls this, past the start of its frame: the
// return address.
[[gnu::noinline]] inline std::uintptr_t CodeAddressInCaller() {
  return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

// The code argument for the frame of the routine this is inlined into: an address in its code
// where the processor reads one, 0 (no call made) where it does not.
[[gnu::always_inline]] inline std::uintptr_t CodeHere() {
#ifdef LAUNCH_LIMITER_FRAME_RECORD_FROM_CODE
  return CodeAddressInCaller();
#else
  return 0;
#endif
}

}  // namespace runtime::platform
