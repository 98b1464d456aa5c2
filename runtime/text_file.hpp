#pragma once

#include <cstdint>
#include <string_view>

namespace runtime {

enum class FileMode : std::uint32_t {
  Closed = 0xD7B0,
  Input = 0xD7B1,
  Output = 0xD7B2,
  // Asked of the open hook by OpenForOverwriting and seen only by it: output without
  // truncation. The record is in Output once the open has succeeded.
  Overwrite = 0xD7B3,
  // Any other value, 0 included, marks a record that was never bound.
};

struct TextFile;
// A routine stored in the record and always called through it: a terminal and a disk file
// differ only in the hooks they carry.
using TextFileHook = void (*)(TextFile&);

inline constexpr int kTextBufferSize = 256;
inline constexpr int kMaxNameLength = 255;

// A buffered text file: a plain record of static storage; zero-filled means never bound.
struct TextFile {
  std::int32_t handle;  // OS descriptor, -1 when there is none
  FileMode mode;
  std::int32_t capacity;  // size of buffer
  std::int32_t cursor;    // Input: next byte to read; Output: bytes waiting
  std::int32_t filled;    // Input: bytes the last refill brought; Output: bytes the OS has
                          // taken since the open, -1 once a write-out failed
  TextFileHook onOpen;
  TextFileHook onTransfer;  // refill for Input, write-out for Output
  TextFileHook onFlush;     // write-out after each line end, only on a terminal
  TextFileHook onClose;
  char name[kMaxNameLength + 1];  // always followed by a zero byte; empty: a standard handle
  std::uint8_t lineEnd[4];        // length byte, then up to 3 bytes
  char buffer[kTextBufferSize];
};

// Operations. None returns an error: each leaves its outcome in IoResultCode. While a code is
// pending, the operations on an open record do nothing; Bind, SetUpStandardFile, IsTerminal and
// the hooks do not look at it (a hook runs only inside an operation that has).
void Bind(TextFile& file, std::string_view name);
void OpenForReading(TextFile& file);
void OpenForWriting(TextFile& file);
// Opens for output like OpenForWriting, but an existing file is not truncated: writes go over
// its old bytes from the start, and Truncate then cuts off whatever old bytes remain.
void OpenForOverwriting(TextFile& file);
// Writes out pending output; then, when every write-out since the open succeeded, cuts the file
// off after the bytes written. A failed write-out before leaves 101 and cuts nothing.
void Truncate(TextFile& file);
void Close(TextFile& file);
void WriteText(TextFile& file, std::string_view text, std::int32_t width);
void Flush(TextFile& file);

// Primitives for the number operations and the exit sequence.
bool StartRead(TextFile& file);
// Its counterpart for writing: whether a write may go on; on a record not open for output it
// leaves 105 or 103.
bool StartWrite(TextFile& file);
void AppendBytes(TextFile& file, const char* bytes, std::int32_t count);
void AppendBlanks(TextFile& file, std::int32_t count);
void SetUpStandardFile(TextFile& file, FileMode mode, std::int32_t handle);
bool IsTerminal(std::int32_t handle);

// Hooks.
void OpenByName(TextFile& file);
void RefillBuffer(TextFile& file);
void WriteOutBuffer(TextFile& file);
void CloseHandle(TextFile& file);

}  // namespace runtime
