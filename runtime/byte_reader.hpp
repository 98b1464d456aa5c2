#pragma once

// Reading a text file byte by byte, for the operations that read more than the buffer holds.

#include "runtime/text_file.hpp"

namespace runtime {

inline constexpr int kEndOfData = -1;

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

}  // namespace runtime
