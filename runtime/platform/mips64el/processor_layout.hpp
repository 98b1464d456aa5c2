#pragma once

// How the generic runtime sees this processor's frames and resume points.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The frame pointer (fp) points to the bottom of a frame, where the stack pointer stands once the
// routine has made its frame, and the frame record lies at the top: the caller's fp, then the
// return address (ra), in the last 16 bytes below the caller's stack pointer, which is the
// caller's fp. How large a frame is only the routine's code says, in the instruction that makes
// the frame (daddiu sp, sp, -size): the record is found from there (frame_record.hpp).
#define LAUNCH_LIMITER_FRAME_RECORD_FROM_CODE 1
// The return address follows the caller's frame in the record.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 8;
// The frame of a running routine is its frame address (__builtin_frame_address(0)).
inline constexpr bool kFrameHeldAtFrameAddress = false;

// The record that ends a chain: no caller, no return address.
inline constexpr std::uintptr_t kNoFrameRecord[2] = {0, 0};

// How far back from an address in a routine the instruction that makes its frame is looked for.
inline constexpr std::uintptr_t kFrameSearchLimit = 0x10000;

// The bounds of the program's code, from the linker.
extern "C" const char __executable_start[];
extern "C" const char etext[];

// The record of the routine whose frame is frame and whose code includes code: found where the
// nearest daddiu sp, sp, -size before code says, when its return address there is none (the end
// of the chain) or lies in the program's code; otherwise the record that ends the chain.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t code) {
  constexpr std::uint32_t kMakeFrame = 0x67BD8000;  // daddiu sp, sp, with a negative size
  constexpr std::uint32_t kMakeFrameMask = 0xFFFF8000;
  const std::uintptr_t end = code > kFrameSearchLimit ? code - kFrameSearchLimit : 0;
  for (std::uintptr_t at = (code & ~std::uintptr_t{3}) - 4; at > end; at -= 4) {
    const std::uint32_t instruction = *reinterpret_cast<const volatile std::uint32_t*>(at);
    if ((instruction & kMakeFrameMask) != kMakeFrame) continue;
    const std::uintptr_t top = frame + (0x10000 - (instruction & 0xFFFF));
    const std::uintptr_t record = top - 16;
    const std::uintptr_t returnAddress =
        reinterpret_cast<const volatile std::uintptr_t*>(record)[1];
    if (returnAddress != 0 &&
        (returnAddress < reinterpret_cast<std::uintptr_t>(__executable_start) ||
         returnAddress >= reinterpret_cast<std::uintptr_t>(etext))) {
      break;
    }
    return record;
  }
  return reinterpret_cast<std::uintptr_t>(kNoFrameRecord);
}

// The words of a resume point (resume_point.S).
inline constexpr std::size_t kResumePointWords = 20;

}  // namespace runtime::platform
