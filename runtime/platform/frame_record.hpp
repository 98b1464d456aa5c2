#pragma once

// The frame record of a running routine, as the frame-pointer chain holds it: the caller's frame
// (none for the outermost routine) and the return address into the caller. Where it lies relative
// to the frame register's value, and how far the return address lies behind the caller's frame,
// are facts of the processor (processor_layout.hpp): side by side on most, apart where the record
// is two slots of a larger frame area (the back chain and the saved r14 on s390x).

#include <cstddef>
#include <cstdint>

#include "processor_layout.hpp"

namespace runtime::platform {

// The words between the caller's frame and the return address.
template <std::size_t Words>
struct FrameRecordGap {
  std::uintptr_t words[Words];
};
template <>
struct FrameRecordGap<0> {};

struct FrameRecord {
  std::uintptr_t callerFrame;
  [[no_unique_address]] FrameRecordGap<kReturnAddressOffset / sizeof(std::uintptr_t) - 1> gap;
  std::uintptr_t returnAddress;
};
static_assert(offsetof(FrameRecord, returnAddress) == kReturnAddressOffset);

// The record of the routine whose frame register held frame.
inline const volatile FrameRecord* RecordOf(std::uintptr_t frame) {
  return reinterpret_cast<const volatile FrameRecord*>(frame + kFrameRecordOffset);
}

}  // namespace runtime::platform
