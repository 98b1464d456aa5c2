#pragma once

// The text by which a program file is known as a build of this program: the holder's progress
// line, which every build carries, of every version and for every processor. --status looks for
// it in the program file of a process that works here where that file is not its own: one
// replaced by an upgrade or deleted, or another build.

#include <string_view>

namespace names {

inline constexpr std::string_view kHoldingMainLockLine =
    "Основной мьютекс захвачен, программ осталось: ";

}  // namespace names
