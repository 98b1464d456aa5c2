// libFuzzer target for the whole-number reader.
//
// Input: the first byte picks how many bytes each refill serves (1 to 256), so that refill
// boundaries fall everywhere; the remaining bytes are the file's contents, served from memory
// through the record's refill hook. Each input is read with ReadWholeNumber and then
// SkipRestOfLine, and the outcome is checked against:
//   - a plain model of the reader that works on the whole contents at once (blanks, the token
//     of at most 255 bytes, line ends) and a reference parser in 64-bit arithmetic;
//   - ParseWholeNumber on the consumed token, and on the raw contents when they are one token;
//   - FormatWholeNumber and ParseWholeNumber again: an accepted value re-formats and
//     re-parses to itself;
//   - the same read with refills of 256 bytes: the outcome never depends on where refills fall.
// A failed check prints what failed and aborts, which libFuzzer reports as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/io_result.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number.hpp"
#include "runtime/whole_number_io.hpp"

// Aborting makes libFuzzer keep the input as a crash.
#define FUZZ_CHECK(condition)                                                      \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (false)

namespace {

// The contents the refill hook serves, a chunk at a time.
struct MemorySource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
  std::size_t chunk;
};
MemorySource source;

void RefillFromMemory(runtime::TextFile& file) {
  const std::size_t count = std::min(
      {source.chunk, source.size - source.offset, static_cast<std::size_t>(file.capacity)});
  std::memcpy(file.buffer, source.data + source.offset, count);
  source.offset += count;
  file.cursor = 0;
  file.filled = static_cast<std::int32_t>(count);
  runtime::IoResultCode = 0;
}

// Bytes of the contents consumed so far: what was served less the unread rest of the buffer.
std::size_t Consumed(const runtime::TextFile& file) {
  FUZZ_CHECK(0 <= file.cursor && file.cursor <= file.filled && file.filled <= file.capacity);
  return source.offset - static_cast<std::size_t>(file.filled - file.cursor);
}

struct Outcome {
  std::int32_t value;
  std::uint16_t readCode;
  std::size_t afterRead;
  std::uint16_t skipCode;
  std::size_t afterSkip;

  bool operator==(const Outcome&) const = default;
};

Outcome ReadAndSkip(std::string_view contents, std::size_t chunk) {
  source = {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size(), 0, chunk};
  runtime::TextFile file;
  runtime::Bind(file, "");
  file.mode = runtime::FileMode::Input;
  file.onTransfer = RefillFromMemory;
  file.cursor = 0;
  file.filled = 0;

  Outcome outcome{};
  runtime::IoResultCode = 0;
  std::int32_t value = 0x5A5A5A5A;  // must be overwritten, whatever happens
  runtime::ReadWholeNumber(file, value);
  outcome.value = value;
  outcome.readCode = runtime::IoResultCode;
  outcome.afterRead = Consumed(file);

  // As after CheckIoResult has taken the reader's code.
  runtime::IoResultCode = 0;
  runtime::SkipRestOfLine(file);
  outcome.skipCode = runtime::IoResultCode;
  outcome.afterSkip = Consumed(file);
  runtime::IoResultCode = 0;
  return outcome;
}

bool IsBlank(char byte) {
  return static_cast<std::uint8_t>(byte) <= 32;
}

// Where the token starts and ends, found on the whole contents at once.
struct TokenSpan {
  std::size_t begin;
  std::size_t end;
};

TokenSpan FindToken(std::string_view contents) {
  std::size_t at = 0;
  while (at < contents.size() && IsBlank(contents[at])) ++at;
  const std::size_t begin = at;
  while (at < contents.size() && !IsBlank(contents[at]) && at - begin < 255) ++at;
  return {begin, at};
}

std::size_t SkipLine(std::string_view contents, std::size_t at) {
  while (at < contents.size()) {
    const char byte = contents[at++];
    if (byte == '\n') break;
    if (byte == '\r') {
      if (at < contents.size() && contents[at] == '\n') ++at;
      break;
    }
  }
  return at;
}

int ReferenceDigit(char byte) {
  static constexpr std::string_view kUpper = "0123456789ABCDEF";
  static constexpr std::string_view kLower = "0123456789abcdef";
  std::size_t at = kUpper.find(byte);
  if (at == std::string_view::npos) at = kLower.find(byte);
  return at == std::string_view::npos ? 99 : static_cast<int>(at);
}

// The token rules written out again, independently of ParseWholeNumber.
std::optional<std::int32_t> ReferenceParse(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  std::int64_t base = 10;
  if (token.starts_with("0x") || token.starts_with("0X")) {
    base = 16;
    token.remove_prefix(2);
  } else if (!token.empty() && std::string_view("$xX%&").find(token[0]) != std::string_view::npos) {
    base = token[0] == '%' ? 2 : token[0] == '&' ? 8 : 16;
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  const std::int64_t bound = base != 10 ? 0xFFFFFFFFll : negative ? 2147483648ll : 2147483647ll;
  std::int64_t magnitude = 0;
  for (const char byte : token) {
    const int digit = ReferenceDigit(byte);
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > bound) return std::nullopt;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  // Two's complement on 32 bits: bring the value into the signed range.
  value = ((value % 0x100000000ll) + 0x100000000ll) % 0x100000000ll;
  if (value >= 0x80000000ll) value -= 0x100000000ll;
  return static_cast<std::int32_t>(value);
}

void CheckWrittenForm(std::int32_t value) {
  char text[runtime::kMaxNumberTextLength];
  const int length = runtime::FormatWholeNumber(value, text);
  FUZZ_CHECK(1 <= length && length <= runtime::kMaxNumberTextLength);
  const std::string_view written(text, static_cast<std::size_t>(length));
  FUZZ_CHECK(written == std::to_string(value));
  FUZZ_CHECK(runtime::ParseWholeNumber(written) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = static_cast<std::size_t>(data[0]) + 1;
  const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);

  const Outcome outcome = ReadAndSkip(contents, chunk);

  const TokenSpan token = FindToken(contents);
  FUZZ_CHECK(outcome.afterRead == token.end);
  FUZZ_CHECK(outcome.skipCode == 0);
  FUZZ_CHECK(outcome.afterSkip == SkipLine(contents, token.end));

  if (token.begin == token.end) {
    // Blanks only, or nothing: 0 without a code.
    FUZZ_CHECK(outcome.value == 0 && outcome.readCode == 0);
  } else {
    const std::string_view text = contents.substr(token.begin, token.end - token.begin);
    const std::optional<std::int32_t> parsed = runtime::ParseWholeNumber(text);
    FUZZ_CHECK(parsed == ReferenceParse(text));
    if (parsed) {
      FUZZ_CHECK(outcome.readCode == 0 && outcome.value == *parsed);
      CheckWrittenForm(outcome.value);
    } else {
      FUZZ_CHECK(outcome.readCode == runtime::kInvalidNumber && outcome.value == 0);
    }
  }

  // Contents that are one token as a whole parse directly to the reader's outcome.
  if (!contents.empty() && contents.size() <= 255 &&
      std::none_of(contents.begin(), contents.end(), IsBlank)) {
    const std::optional<std::int32_t> parsed = runtime::ParseWholeNumber(contents);
    FUZZ_CHECK(parsed ? outcome.readCode == 0 && outcome.value == *parsed
                      : outcome.readCode == runtime::kInvalidNumber && outcome.value == 0);
  }

  if (chunk != 256) FUZZ_CHECK(ReadAndSkip(contents, 256) == outcome);
  return 0;
}
