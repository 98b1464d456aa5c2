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
inline const volatile FrameRecord* RecordOf(std::uintptr_t frame) {
  return reinterpret_cast<const volatile FrameRecord*>(frame + kFrameRecordOffset);
}

}  // namespace runtime::platform
