#pragma once

// The frame record of a running routine, as the frame chain holds it: the caller's frame (none for
// the outermost routine) and the return address into the caller.
//
// Where the two words lie is a fact of the processor, which its processor_layout.hpp (or the
// default in generic/) states in the same three names on every processor:
// - FrameOf(frameAddress): the frame of the running routine, from __builtin_frame_address(0);
// - FrameRecordAddress(frame, code): where the record of the routine with that frame begins, the
//   word that holds its caller's frame; code is an address in the routine's code past the start
//   of its frame (a return address into it, or the address of a fault in it), which a processor
//   reads where the record lies at a distance from the frame that only the routine's code tells;
// - kReturnAddressOffset: how far the return address lies past that word.

#include <cstdint>

#include "call_site.hpp"
#include "processor_layout.hpp"

namespace runtime::platform {

// The word of the record of the routine with the given frame that holds its caller's frame.
inline volatile std::uintptr_t& CallerFrameWord(std::uintptr_t frame, std::uintptr_t code) {
  return *reinterpret_cast<volatile std::uintptr_t*>(FrameRecordAddress(frame, code));
}

// The word of that record that holds the return address.
inline volatile std::uintptr_t& ReturnAddressWord(std::uintptr_t frame, std::uintptr_t code) {
  return *reinterpret_cast<volatile std::uintptr_t*>(FrameRecordAddress(frame, code) +
                                                     kReturnAddressOffset);
}

inline std::uintptr_t CallerFrameOf(std::uintptr_t frame, std::uintptr_t code) {
  return CallerFrameWord(frame, code);
}

inline std::uintptr_t ReturnAddressOf(std::uintptr_t frame, std::uintptr_t code) {
  return ReturnAddressWord(frame, code);
}

// The address a report shows for a call: its last byte, which lies in the calling routine and on
// the call's line also where the call does not return and ends the routine. None stays none.
inline std::uintptr_t CallBefore(std::uintptr_t returnAddress) {
  return returnAddress == 0 ? 0 : returnAddress - kCallEndBeforeReturn;
}

// An address in the code of the routine that calls this, past the start of its frame: the
// return address.
[[gnu::noinline]] inline std::uintptr_t CodeAddressInCaller() {
  return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

// The code argument for the frame of the routine this is inlined into.
[[gnu::always_inline]] inline std::uintptr_t CodeHere() {
  return CodeAddressInCaller();
}

}  // namespace runtime::platform
