#pragma once

// The frame record of a running routine, as the frame-pointer chain holds it: the caller's frame
// (none for the outermost routine) and the return address into the caller. Where it lies relative
// to the frame register's value is a fact of the processor (processor_layout.hpp).

#include <cstdint>

#include "processor_layout.hpp"

namespace runtime::platform {

struct FrameRecord {
  std::uintptr_t callerFrame;
  std::uintptr_t returnAddress;
};

// The record of the routine whose frame register held frame; code is an address in that routine
// past the start of its frame: a return address into it, or the address of a fault in it. Where
// the frame register points to the bottom of a frame and the record lies at its top, the
// processor's layout finds the record from the routine's code (FrameRecordAddress).
inline const volatile FrameRecord* RecordOf(std::uintptr_t frame,
                                            [[maybe_unused]] std::uintptr_t code) {
#ifdef LAUNCH_LIMITER_FRAME_RECORD_FROM_CODE
  return reinterpret_cast<const volatile FrameRecord*>(FrameRecordAddress(frame, code));
#else
  return reinterpret_cast<const volatile FrameRecord*>(frame + kFrameRecordOffset);
#endif
}

// An address in the routine that calls this, past the start of its frame: the return address.
[[gnu::noinline]] inline std::uintptr_t AddressInCaller() {
  return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

// The record of the routine this is inlined into.
[[gnu::always_inline]] inline const volatile FrameRecord* OwnRecord() {
  return RecordOf(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)), AddressInCaller());
}

}  // namespace runtime::platform
