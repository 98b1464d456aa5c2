#pragma once

// The resume points of protected blocks: the runtime's own save and resume routines
// (resume_point.S, one per processor).

#include <cstdint>

#include "resume_point_layout.h"

namespace runtime::platform {

// What a routine needs to go on after SaveResumePoint: return address, stack pointer and the
// registers that a call preserves, laid out as the processor's resume_point_layout.h says.
struct ResumePoint {
  std::uintptr_t words[RESUME_POINT_SIZE / sizeof(std::uintptr_t)];
};

}  // namespace runtime::platform

extern "C" {
// Returns 0, and returns once more with 1 when ResumeAt(point) runs, as long as the routine that
// called it is still running.
[[gnu::returns_twice]] int SaveResumePoint(runtime::platform::ResumePoint* point);
[[noreturn]] void ResumeAt(runtime::platform::ResumePoint* point);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __asan_handle_no_return();
#endif

namespace runtime::platform {

// Abandons every routine entered since the point was saved. AddressSanitizer is told first,
// so that it forgets the state of the stack that is left behind.
[[noreturn]] inline void Resume(ResumePoint& point) {
#if defined(__SANITIZE_ADDRESS__)
  __asan_handle_no_return();
#endif
  ResumeAt(&point);
}

}  // namespace runtime::platform
