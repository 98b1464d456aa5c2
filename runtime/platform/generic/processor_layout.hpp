#pragma once

// How the generic runtime sees a processor's frames (frame_record.hpp), by default: the frame
// register points at the frame record, the caller's frame, then the return address (x86-64, i386,
// aarch64). A processor whose record lies elsewhere keeps a processor_layout.hpp of its own in
// its folder that defines what differs, says so by these names, and then includes this file for
// the rest:
//   OWN_RETURN_ADDRESS_OFFSET    kReturnAddressOffset
//   OWN_FRAME_OF                 FrameOf
//   OWN_FRAME_RECORD_ADDRESS     FrameRecordAddress

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

#ifndef OWN_RETURN_ADDRESS_OFFSET
// How far the return address lies past the word that holds the caller's frame.
inline constexpr std::ptrdiff_t kReturnAddressOffset = sizeof(std::uintptr_t);
#endif

#ifndef OWN_FRAME_OF
// The frame of a running routine, from its frame address (__builtin_frame_address(0)).
inline std::uintptr_t FrameOf(const void* frameAddress) {
  return reinterpret_cast<std::uintptr_t>(frameAddress);
}
#endif

#ifndef OWN_FRAME_RECORD_ADDRESS
// Where the record of the routine with this frame and an address in its code begins: the word
// that holds its caller's frame.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t) {
  return frame;
}
#endif

}  // namespace runtime::platform
