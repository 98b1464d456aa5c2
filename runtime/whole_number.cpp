/*
 * Converts between number text and signed 32-bit values, touching no file or shared state. Parsing
 * takes off a sign and a base prefix, then gathers digits under a bound chosen from both;
 * formatting peels digits off the magnitude and reverses them. Both compute unsigned, because the
 * lowest value has no positive signed counterpart.
 */
#include "runtime/whole_number.hpp"

namespace runtime {
namespace {

int DigitValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return 99;  // not a digit in any base
}

}  // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view token) {
  std::size_t at = 0;
  bool negative = false;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
    negative = token[at] == '-';
    ++at;
  }
  std::uint32_t base = 10;
  if (at < token.size()) {
    switch (token[at]) {
      case '$':
      case 'x':
      case 'X':
        base = 16;
        ++at;
        break;
      case '%':
        base = 2;
        ++at;
        break;
      case '&':
        base = 8;
        ++at;
        break;
      case '0':
        // Without an x the zero is left in place as a decimal digit, so "0" and "007" parse.
        if (at + 1 < token.size() && (token[at + 1] == 'x' || token[at + 1] == 'X')) {
          base = 16;
          at += 2;
        }
        break;
      default:
        break;
    }
  }
  // Rejects an empty token and a bare sign or prefix, such as "-" or "$".
  if (at >= token.size()) return std::nullopt;
  // So "-2147483648" is accepted, "2147483648" is not, and "$FFFFFFFF" gives -1.
  const std::uint32_t bound = base != 10 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  std::uint32_t value = 0;
  for (; at < token.size(); ++at) {
    const auto digit = static_cast<std::uint32_t>(DigitValue(token[at]));
    // Checked before multiplying, so the running value never leaves 32 bits.
    if (digit >= base || value > (bound - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  if (negative) value = 0u - value;  // wraps: -$80000000 stays the lowest value
  return static_cast<std::int32_t>(value);
}

int FormatWholeNumber(std::int32_t value, char (&text)[kMaxNumberTextLength]) {
  char digits[10];
  int count = 0;
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // Runs at least once, so 0 yields "0". Digits come out lowest first, at most ten of them.
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (value < 0) text[length++] = '-';
  while (count > 0) text[length++] = digits[--count];
  return length;
}

}  // namespace runtime
