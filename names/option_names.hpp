#pragma once

// The informational options. The program otherwise takes no arguments: callers never pass
// these, and any other argument list leaves the launch exactly as without arguments. An option
// counts only as the one argument there is.

#include <string_view>

namespace names {

inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kVersionOption = "--version";
inline constexpr std::string_view kStatusOption = "--status";

inline constexpr std::string_view kOptions[] = {kHelpOption, kVersionOption, kStatusOption};

// Whether a zero-terminated argument is exactly option; compared byte by byte, since the
// argument's length is unknown.
inline bool IsArgument(const char* argument, std::string_view option) {
  for (char expected : option) {
    if (*argument++ != expected) return false;
  }
  return *argument == 0;
}

// Whether a single argument is one of the options.
inline bool IsOption(const char* argument) {
  for (std::string_view option : kOptions) {
    if (IsArgument(argument, option)) return true;
  }
  return false;
}

}  // namespace names
