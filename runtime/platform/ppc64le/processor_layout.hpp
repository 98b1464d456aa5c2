#pragma once

// How the generic runtime sees the frames of 64-bit POWER (frame_record.hpp): what differs from
// runtime/platform/generic/processor_layout.hpp.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The return address lies this far past the caller's frame.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 16;

// A routine's frame record lies in its caller's stack frame: at 0 the caller's back chain (the
// stack pointer at the caller's own entry, which is where the caller's record lies), at 16 the
// LR save word, where the routine keeps its return address. So the frame of a routine is the
// stack pointer at its entry, which its own frame keeps as its back chain at the frame address
// (r1 and r31 after its prologue).
inline std::uintptr_t FrameOf(const void* frameAddress) {
  return *static_cast<const volatile std::uintptr_t*>(frameAddress);
}

}  // namespace runtime::platform

#define OWN_RETURN_ADDRESS_OFFSET
#define OWN_FRAME_OF
#include "runtime/platform/generic/processor_layout.hpp"
