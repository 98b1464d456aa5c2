#pragma once

// How the generic runtime sees the frames of mips64el (frame_record.hpp): what differs from
// runtime/platform/generic/processor_layout.hpp, and the one rule by which a frame's size is
// found, which the fault handler follows too (PrepareEntry in saved_registers.hpp).
//
// The frame pointer (fp) points to the bottom of a frame, where the stack pointer stands once the
// routine has made its frame, and the frame record lies at the top: the caller's fp, then the
// return address (ra), in the last 16 bytes below the caller's stack pointer, which is the
// caller's fp. How large a frame is only the routine's code says, in the instruction that makes
// the frame (daddiu sp, sp, -size).

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

// The return address follows the caller's frame in the record.
inline constexpr std::ptrdiff_t kReturnAddressOffset = 8;

// The bounds of the program's code, from the linker.
extern "C" const char __executable_start[];
extern "C" const char etext[];

inline bool InProgramCode(std::uintptr_t address) {
  return address >= reinterpret_cast<std::uintptr_t>(__executable_start) &&
         address < reinterpret_cast<std::uintptr_t>(etext);
}

// The size of the frame of the routine whose code holds the address code, past the start of its
// frame: the nearest daddiu sp, sp, -size before it, looked for only within the program's code.
// GCC makes every frame with one such instruction and no other after it, as long as no routine
// uses alloca or an array of run-time size, which the build refuses (the toolchain file). 0 where
// nothing is found.
inline std::uintptr_t FrameSizeAt(std::uintptr_t code) {
  constexpr std::uint32_t kMakeFrame = 0x67BD8000;  // daddiu sp, sp, with a negative size
  constexpr std::uint32_t kMakeFrameMask = 0xFFFF8000;
  if (!InProgramCode(code)) return 0;
  const auto start = reinterpret_cast<std::uintptr_t>(__executable_start);
  for (std::uintptr_t at = (code & ~std::uintptr_t{3}) - 4; at >= start; at -= 4) {
    const std::uint32_t instruction = *reinterpret_cast<const volatile std::uint32_t*>(at);
    if ((instruction & kMakeFrameMask) == kMakeFrame) return 0x10000 - (instruction & 0xFFFF);
  }
  return 0;
}

// The record that ends a chain: no caller, no return address.
inline constexpr std::uintptr_t kNoFrameRecord[2] = {0, 0};

// The record lies in the frame's top 16 bytes. It is taken when its return address there is none
// (the end of the chain, which ProcessEntry writes into its own record) or lies in the program's
// code; otherwise the record that ends the chain.
inline std::uintptr_t FrameRecordAddress(std::uintptr_t frame, std::uintptr_t code) {
  const std::uintptr_t size = FrameSizeAt(code);
  if (size != 0) {
    const std::uintptr_t record = frame + size - 16;
    const std::uintptr_t returnAddress =
        reinterpret_cast<const volatile std::uintptr_t*>(record)[1];
    if (returnAddress == 0 || InProgramCode(returnAddress)) return record;
  }
  return reinterpret_cast<std::uintptr_t>(kNoFrameRecord);
}

}  // namespace runtime::platform

#define OWN_RETURN_ADDRESS_OFFSET
#define OWN_FRAME_RECORD_ADDRESS
#include "runtime/platform/generic/processor_layout.hpp"
