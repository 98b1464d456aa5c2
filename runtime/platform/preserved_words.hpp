#pragma once

// The probe's view of the registers that a call preserves, for the tests that hold the save and
// resume routines and the fault entry of every processor to their contract. Built into the probe
// only (target platform_contract), from preserved_words.S of the processor's folder: a new
// processor adds that one routine and nothing else.
//
// CallWithPreservedWordsFilled(routine, fill, seen, stackOffset) must, on its processor:
//   1. keep the caller's preserved registers and restore them before it returns, as any routine;
//   2. put fill + 16 * i into preserved word i, for every word but the last: each general register
//      that a call preserves (the frame pointer included), then each floating-point or vector
//      register that a call preserves, in the order its file lists them; each word is one
//      general register, or the bits of one floating-point register (its low 64 bits, or 32);
//   3. move the stack pointer down by stackOffset bytes (a processor whose stack pointer must
//      stay aligned for every memory access rounds stackOffset up to that alignment), call
//      routine there, and move it back up after routine returned;
//   4. write what each of those registers then holds into seen[i], in the same order, and as the
//      last word fill + 16 * i + (stack pointer after the call - stack pointer before it): the
//      stack pointer is the last preserved word, and it is kept when that word is fill + 16 * i;
//   5. return the number of words written, at most kMaxPreservedWords.
// So every word of seen equals fill + 16 * i exactly when routine kept every preserved register,
// as a call must, also when it was left through a failure that a protected block inside it
// caught. The fill values the probe uses leave the low byte 0 and lie outside every mapping; the
// step of 16 keeps each pattern aligned, since a filled frame pointer is read as a frame.

#include <cstddef>
#include <cstdint>

namespace runtime::platform {

inline constexpr std::size_t kMaxPreservedWords = 64;
inline constexpr std::uintptr_t kPreservedWordStep = 16;

}  // namespace runtime::platform

extern "C" std::size_t CallWithPreservedWordsFilled(void (*routine)(), std::uintptr_t fill,
                                                    std::uintptr_t* seen,
                                                    std::uintptr_t stackOffset);
