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

// The record of the routine whose frame register held frame.
#ifdef LAUNCH_LIMITER_FRAME_RECORD_AT_FRAME_TOP
// Where the frame register points to the bottom of a frame and the record lies at its top, below
// the caller's stack pointer, which is the caller's frame: the first word at or above the frame
// that holds its own address + 16. None within the limit gives the record that ends the chain.
inline const volatile FrameRecord* RecordOf(std::uintptr_t frame) {
  static constexpr FrameRecord kEnd = {0, 0};
  const std::uintptr_t limit = frame + kFrameRecordSearchLimit;
  for (std::uintptr_t at = frame; at < limit; at += sizeof(std::uintptr_t)) {
    if (*reinterpret_cast<const volatile std::uintptr_t*>(at) == at + sizeof(FrameRecord)) {
      return reinterpret_cast<const volatile FrameRecord*>(at);
    }
  }
  return &kEnd;
}
#else
inline const volatile FrameRecord* RecordOf(std::uintptr_t frame) {
  return reinterpret_cast<const volatile FrameRecord*>(frame + kFrameRecordOffset);
}
#endif

}  // namespace runtime::platform
