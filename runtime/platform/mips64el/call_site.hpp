#pragma once

// How a return address is taken back into the call that it follows (the default is in
// runtime/platform/generic/call_site.hpp).

#include <cstdint>

namespace runtime::platform {

// The return address lies past the call's delay slot, whose instruction the compiler may take
// from another source line: the call's last byte lies 5 bytes before it.
inline constexpr std::uintptr_t kCallEndBeforeReturn = 5;

}  // namespace runtime::platform
