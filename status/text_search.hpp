#pragma once

// Small searches in texts read from /proc. Plain loops: the program carries neither memchr nor
// the exceptions of substr, nor, built for size, the library's comparison out of line.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace status {

inline bool SameText(std::string_view one, std::string_view other) {
  if (one.size() != other.size()) return false;
  for (std::size_t at = 0; at < one.size(); ++at) {
    if (one[at] != other[at]) return false;
  }
  return true;
}

// The length bytes of text from start on; substr without its exception.
inline std::string_view Piece(std::string_view text, std::size_t start, std::size_t length) {
  return std::string_view(text.data() + start, length);
}

// The first place of piece in text at or after from, or npos.
inline std::size_t Find(std::string_view text, std::string_view piece, std::size_t from = 0) {
  for (std::size_t at = from; at + piece.size() <= text.size(); ++at) {
    if (SameText(std::string_view(text.data() + at, piece.size()), piece)) return at;
  }
  return std::string_view::npos;
}

// The decimal number that text holds from at on, up to the first byte that is no digit, in 64
// bits on every processor (the counts of /proc outgrow 32); -1 when no digit stands there or
// the value does not fit.
inline std::int64_t NumberAt(std::string_view text, std::size_t at = 0) {
  std::int64_t value = -1;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    if (value < 0) value = 0;
    if (value > (INT64_MAX - digit) / 10) return -1;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace status
