#pragma once

// The text form of whole numbers (signed 32-bit), as pure conversions.

#include <cstdint>
#include <optional>
#include <string_view>

namespace runtime {

inline constexpr int kMaxTokenLength = 255;
inline constexpr int kMaxNumberTextLength = 11;  // -2147483648

// Reads a whole token: optional sign, optional base prefix ($, x, X, 0x, 0X, %, &), digits.
// Decimal tokens are bounded by the signed range; other bases read up to 32 bits as a
// two's-complement pattern. Nothing when the token is malformed.
std::optional<std::int32_t> ParseWholeNumber(std::string_view token);

// Writes the decimal form into text and returns its length (1 to 11).
int FormatWholeNumber(std::int32_t value, char (&text)[kMaxNumberTextLength]);

}  // namespace runtime
