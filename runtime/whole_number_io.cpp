#include "runtime/whole_number_io.hpp"

#include <string_view>

#include "runtime/io_result.hpp"
#include "runtime/whole_number.hpp"

namespace runtime {
namespace {

constexpr int kEndOfData = -1;
constexpr int kLineFeed = 10;
constexpr int kCarriageReturn = 13;

bool IsBlank(int byte) {
  return byte >= 0 && byte <= 32;
}

// Walks the bytes of a record open for input, refilling its buffer only when a byte is needed
// and the buffer is used up, so that the outcome never depends on where refills fall.
class ByteReader {
 public:
  // StartRead has just refilled a used-up buffer; if that brought nothing, the data has ended.
  explicit ByteReader(TextFile& file) : file_(file), ended_(file.cursor >= file.filled) {}

  int Peek() {
    if (!ended_ && file_.cursor >= file_.filled) {
      file_.onTransfer(file_);
      ended_ = file_.filled == 0;  // also after a failed refill
    }
    return ended_ ? kEndOfData : static_cast<unsigned char>(file_.buffer[file_.cursor]);
  }

  void Consume() { ++file_.cursor; }

 private:
  TextFile& file_;
  bool ended_;
};

}  // namespace

void ReadWholeNumber(TextFile& file, std::int32_t& destination) {
  destination = 0;
  if (!StartRead(file)) return;
  ByteReader reader(file);
  while (IsBlank(reader.Peek())) reader.Consume();
  if (reader.Peek() == kEndOfData) return;

  char token[kMaxTokenLength];
  int length = 0;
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

void SkipRestOfLine(TextFile& file) {
  if (!StartRead(file)) return;
  ByteReader reader(file);
  for (;;) {
    const int byte = reader.Peek();
    if (byte == kEndOfData) return;
    reader.Consume();
    if (byte == kLineFeed) return;
    if (byte == kCarriageReturn) {
      if (reader.Peek() == kLineFeed) reader.Consume();
      return;
    }
  }
}

void WriteWholeNumber(TextFile& file, std::int32_t value, std::int32_t width) {
  if (IoResultCode != 0) return;
  char text[kMaxNumberTextLength];
  const int length = FormatWholeNumber(value, text);
  WriteText(file, std::string_view(text, length), width);
}

void WriteLineEnd(TextFile& file) {
  if (!StartWrite(file)) return;
  AppendBytes(file, reinterpret_cast<const char*>(file.lineEnd + 1), file.lineEnd[0]);
  if (file.onFlush != nullptr) file.onFlush(file);
}

}  // namespace runtime
