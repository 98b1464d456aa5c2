/*
 * Moves whole numbers between text files and memory, leaving the conversions to ParseWholeNumber
 * and FormatWholeNumber. A read stops before the blank that ends its token, so the line end is
 * still there for SkipRestOfLine.
 */
#include "runtime/whole_number_io.hpp"

#include <string_view>

#include "runtime/byte_reader.hpp"
#include "runtime/io_result.hpp"
#include "runtime/whole_number.hpp"

namespace runtime {
namespace {

constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;

bool IsBlank(int byte) {
  return byte >= 0 && byte <= 32;
}

}  // namespace

void ReadWholeNumber(TextFile& file, std::int32_t& destination) {
  destination = 0;
  if (!StartRead(file)) return;
  ByteReader reader(file);
  while (IsBlank(reader.Peek())) reader.Consume();
  // Data that is empty or all blanks is no malformed number: destination stays 0 and
  // kInvalidNumber is not set.
  if (reader.Peek() == kEndOfData) return;

  char token[kMaxTokenLength];
  int length = 0;
  // The length is tested before the peek, so a 256th byte stays unread and the first 255 are
  // parsed alone.
  while (length < kMaxTokenLength) {
    const int byte = reader.Peek();
    if (byte == kEndOfData || IsBlank(byte)) break;
    token[length++] = static_cast<char>(byte);
    reader.Consume();
  }
  const auto value = ParseWholeNumber(std::string_view(token, length));
  if (value) {
    destination = *value;
  } else {
    IoResultCode = kInvalidNumber;
  }
}

void WriteWholeNumber(TextFile& file, std::int32_t value, std::int32_t width) {
  if (IoResultCode != 0) return;
  char text[kMaxNumberTextLength];
  const int length = FormatWholeNumber(value, text);
  WriteText(file, std::string_view(text, length), width);
}

void SkipRestOfLine(TextFile& file) {
  if (!StartRead(file)) return;
  ByteReader reader(file);
  for (;;) {
    const int byte = reader.Peek();
    if (byte == kEndOfData) return;
    reader.Consume();
    if (byte == kLineFeed) return;
    if (byte == kCarriageReturn) {
      // CR LF counts as one line end; after a lone CR the peeked byte stays for the next read.
      if (reader.Peek() == kLineFeed) reader.Consume();
      return;
    }
  }
}

void WriteLineEnd(TextFile& file) {
  if (!StartWrite(file)) return;
  AppendBytes(file, reinterpret_cast<const char*>(file.lineEnd + 1), file.lineEnd[0]);
  if (file.onFlush != nullptr) file.onFlush(file);
}

}  // namespace runtime
