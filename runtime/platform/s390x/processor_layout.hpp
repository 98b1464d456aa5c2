#pragma once

// How the generic runtime sees the frames of s390x (frame_record.hpp): what differs from
// runtime/platform/generic/processor_layout.hpp.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// A routine's frame, as __builtin_frame_address gives it with -mbackchain, is the stack pointer
// it was called with: its caller's frame area. There the back chain (the caller's frame) lies at
// 0, written by the caller's prologue, where the record begins, and the routine's own prologue
// saves r14, the return address, at 112, the slot of r14 in the area that the standard frame
// layout keeps for r2 to r15.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 112;

}  // namespace runtime::platform

#define OWN_RETURN_ADDRESS_OFFSET
#include "runtime/platform/generic/processor_layout.hpp"
