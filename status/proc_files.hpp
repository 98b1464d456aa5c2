#pragma once

// Reading the records of /proc: small files and symbolic links, by paths built in place.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/whole_number.hpp"

namespace status {

// The longest path a symbolic link of /proc can name.
inline constexpr std::size_t kPathSize = 4096;

// A /proc path built in a fixed buffer, always zero-terminated; too long a text is cut.
class ProcPath {
 public:
  ProcPath& operator<<(std::string_view piece) {
    for (char c : piece) {
      if (length_ + 1 < sizeof bytes_) bytes_[length_++] = c;
    }
    bytes_[length_] = 0;
    return *this;
  }
  ProcPath& operator<<(std::int32_t number) {
    char digits[runtime::kMaxNumberTextLength];
    return *this << std::string_view(digits, runtime::FormatWholeNumber(number, digits));
  }
  const char* c_str() const { return bytes_; }

 private:
  char bytes_[64] = {};
  std::size_t length_ = 0;
};

// "/proc/PID/name".
ProcPath ProcessFile(std::int32_t pid, std::string_view name);

// The whole of a small file (a /proc record) up to size bytes: its length, or the negated error
// number.
long ReadSmallFile(const char* path, char* bytes, std::size_t size);

// The target of a symbolic link: its length, or the negated error number.
long ReadLink(const char* path, char* text, std::size_t size);

}  // namespace status
