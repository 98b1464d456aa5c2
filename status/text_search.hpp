#pragma once

// Small searches in texts read from /proc. Plain loops: the program carries neither memchr nor
// the exceptions of substr, nor, built for size, the library's comparison out of line.

#include <cstddef>
#include <string_view>

namespace status {

inline bool SameText(std::string_view one, std::string_view other) {
  if (one.size() != other.size()) return false;
  for (std::size_t at = 0; at < one.size(); ++at) {
    if (one[at] != other[at]) return false;
  }
  return true;
}

// The first place of piece in text at or after from, or npos.
inline std::size_t Find(std::string_view text, std::string_view piece, std::size_t from = 0) {
  for (std::size_t at = from; at + piece.size() <= text.size(); ++at) {
    if (SameText(std::string_view(text.data() + at, piece.size()), piece)) return at;
  }
  return std::string_view::npos;
}

// What follows the last '/' of a path; the whole path when it has none.
inline std::string_view LastComponent(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (path[at] == '/') start = at + 1;
  }
  return std::string_view(path.data() + start, path.size() - start);
}

// The decimal number that a zero-terminated text starts with; -1 when it starts with none.
inline long LeadingNumber(const char* text) {
  if (*text < '0' || *text > '9') return -1;
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
  return value;
}

}  // namespace status
