#pragma once

// How a return address is taken back into the call that it follows, so that a report's address
// lies in the routine that made the call and on that call's source line: past a call that does
// not return, the return address may already be the first byte of the next routine.

#include <cstdint>

namespace runtime::platform {

// How far before a return address the call's last byte lies: 1 where the return address follows
// the call directly.
inline constexpr std::uintptr_t kCallEndBeforeReturn = 1;

}  // namespace runtime::platform
