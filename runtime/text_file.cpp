/*
 * Buffered text input and output on a record that carries its own buffer, state and callbacks.
 * Bind prepares a record, an open call runs onOpen, which picks the callbacks for the direction,
 * and from then on onTransfer refills the buffer or writes it out. Failures go to the shared
 * IoResultCode, and while it is nonzero the open, close and start calls do nothing. On input,
 * filled is the number of bytes in the buffer; on output it is the number written since the open,
 * or -1 once that is unknown.
 */
#include "runtime/text_file.hpp"

#include <fcntl.h>

#include <cstdint>
#include <cstring>

#include "runtime/io_result.hpp"
#include "runtime/system_calls.hpp"

namespace runtime {
namespace {

constexpr char kLineFeed = 10;
constexpr int kCreatedFilePermissions = 0666;

bool IsOpen(const TextFile& file) {
  return file.mode == FileMode::Input || file.mode == FileMode::Output;
}

bool IsStandardHandle(std::int32_t handle) {
  return handle >= 0 && handle <= 2;
}

// An open record is closed first; one that is neither open nor Closed, as Bind leaves it for a
// name that is too long, is refused.
void Open(TextFile& file, FileMode requested) {
  if (IoResultCode != 0) return;
  if (IsOpen(file)) {
    Close(file);
  } else if (file.mode != FileMode::Closed) {
    IoResultCode = kFileNotAssigned;
    return;
  }
  file.mode = requested;
  file.cursor = 0;
  file.filled = 0;
  // onOpen chooses its flags by mode, so mode is set before the call, and Overwrite becomes Output
  // only after it.
  file.onOpen(file);
  if (IoResultCode != 0) {
    file.mode = FileMode::Closed;
  } else if (file.mode == FileMode::Overwrite) {
    file.mode = FileMode::Output;
  }
}

// Output: the OS took `written` bytes more. A count that no longer fits is as unknown as after a
// failed write-out.
void CountWritten(TextFile& file, long written) {
  // With filled at 2147483000, 647 more bytes still fit and 648 make it -1, which later writes
  // leave alone.
  if (file.filled < 0) return;
  file.filled =
      written <= INT32_MAX - file.filled ? static_cast<std::int32_t>(file.filled + written) : -1;
}

// Stores count bytes (with bytes null: count blanks) at the cursor.
void Store(TextFile& file, const char*& bytes, std::int32_t count) {
  if (bytes != nullptr) {
    std::memcpy(file.buffer + file.cursor, bytes, count);
    bytes += count;
  } else {
    std::memset(file.buffer + file.cursor, ' ', count);
  }
  file.cursor += count;
}

// Copies count bytes (or blanks) through the buffer, writing it out each time it is full and
// one more byte must be stored.
void Append(TextFile& file, const char* bytes, std::int32_t count) {
  std::int32_t room = file.capacity - file.cursor;
  // With a capacity of 10, the cursor at 4 and 25 bytes to add, this stores 6, writes out, stores
  // 10, writes out, and leaves 9 in the buffer. The loop ends only because onTransfer sets the
  // cursor back to 0.
  while (count > room) {
    Store(file, bytes, room);
    count -= room;
    file.onTransfer(file);
    room = file.capacity - file.cursor;
  }
  if (count > 0) Store(file, bytes, count);
}

}  // namespace

void Bind(TextFile& file, std::string_view name) {
  std::memset(&file, 0, sizeof file);
  file.handle = -1;
  // A name that does not fit is not cut to a different file's name: the record stays unbound,
  // so opening it fails with 102.
  if (name.size() > kMaxNameLength) return;
  file.mode = FileMode::Closed;
  file.capacity = kTextBufferSize;
  file.onOpen = OpenByName;
  file.lineEnd[0] = 1;
  file.lineEnd[1] = kLineFeed;
  if (!name.empty()) std::memcpy(file.name, name.data(), name.size());
}

void OpenForReading(TextFile& file) {
  Open(file, FileMode::Input);
}

void OpenForWriting(TextFile& file) {
  Open(file, FileMode::Output);
}

void OpenForOverwriting(TextFile& file) {
  Open(file, FileMode::Overwrite);
}

void Truncate(TextFile& file) {
  if (!StartWrite(file)) return;
  // Written out first, so that filled counts the buffered bytes too: 30 bytes put over a 100-byte
  // file give a cut at 30.
  file.onTransfer(file);
  if (IoResultCode != 0) return;
  // The length of what this open wrote is not known: cutting there could cut the new text.
  if (file.filled < 0) {
    IoResultCode = kDiskWriteError;
    return;
  }
  const long result = os::Ftruncate(file.handle, file.filled);
  if (result < 0) IoResultCode = MapOsError(static_cast<int>(-result));
}

void Close(TextFile& file) {
  if (IoResultCode != 0) return;
  if (!IsOpen(file)) {
    IoResultCode = kFileNotOpen;
    return;
  }
  // A failed write-out does not stop the close; its code stays in IoResultCode.
  if (file.mode == FileMode::Output) file.onTransfer(file);
  // Standard handles stay open, since records can share them, as StandardOutput and ReportOutput
  // share 1.
  if (!IsStandardHandle(file.handle)) file.onClose(file);
  file.mode = FileMode::Closed;
  file.cursor = 0;
  file.filled = 0;
}

// Right-aligns text in width: a text of 3 bytes in a width of 5 gets two blanks in front. A text
// longer than width is written whole.
void WriteText(TextFile& file, std::string_view text, std::int32_t width) {
  if (!StartWrite(file)) return;
  const auto length = static_cast<std::int32_t>(text.size());
  if (width > length) AppendBlanks(file, width - length);
  AppendBytes(file, text.data(), length);
}

void Flush(TextFile& file) {
  if (StartWrite(file)) file.onTransfer(file);
}

// True means only that the record is open for input. At the end of the file or after a failed
// refill cursor equals filled, so the caller must compare them before taking a byte.
bool StartRead(TextFile& file) {
  if (IoResultCode != 0) return false;
  switch (file.mode) {
    case FileMode::Input:
      if (file.cursor >= file.filled) file.onTransfer(file);
      return true;
    case FileMode::Output:
      IoResultCode = kFileNotOpenForInput;
      return false;
    default:
      IoResultCode = kFileNotOpen;
      return false;
  }
}

bool StartWrite(TextFile& file) {
  if (IoResultCode != 0) return false;
  if (file.mode == FileMode::Output) return true;
  IoResultCode = file.mode == FileMode::Input ? kFileNotOpenForOutput : kFileNotOpen;
  return false;
}

void AppendBytes(TextFile& file, const char* bytes, std::int32_t count) {
  Append(file, bytes, count);
}

void AppendBlanks(TextFile& file, std::int32_t count) {
  Append(file, nullptr, count);
}

void SetUpStandardFile(TextFile& file, FileMode mode, std::int32_t handle) {
  Bind(file, {});
  file.handle = handle;
  file.mode = mode;
  file.onClose = CloseHandle;
  if (mode == FileMode::Input) {
    file.onTransfer = RefillBuffer;
  } else {
    file.onTransfer = WriteOutBuffer;
    if (IsTerminal(handle)) file.onFlush = WriteOutBuffer;
  }
}

bool IsTerminal(std::int32_t handle) {
  return os::IsTerminal(handle);
}

void OpenByName(TextFile& file) {
  const bool input = file.mode == FileMode::Input;
  file.handle = -1;
  if (file.name[0] == 0) {
    file.handle = input ? 0 : 1;
  } else {
    int flags = O_RDONLY;
    if (file.mode == FileMode::Output) flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (file.mode == FileMode::Overwrite) flags = O_WRONLY | O_CREAT;
    const long result = os::Open(file.name, flags, kCreatedFilePermissions);
    if (result < 0) {
      IoResultCode = MapOsError(static_cast<int>(-result));
    } else {
      file.handle = static_cast<std::int32_t>(result);
      IoResultCode = 0;
    }
  }
  file.onClose = CloseHandle;
  // Cleared because an earlier open of this record may have been on a terminal.
  file.onFlush = nullptr;
  if (input) {
    file.onTransfer = RefillBuffer;
  } else {
    file.onTransfer = WriteOutBuffer;
    if (IoResultCode == 0 && IsTerminal(file.handle)) file.onFlush = WriteOutBuffer;
  }
}

void RefillBuffer(TextFile& file) {
  const long result = os::Read(file.handle, file.buffer, file.capacity);
  if (result < 0) {
    IoResultCode = MapOsError(static_cast<int>(-result));
    file.filled = 0;
  } else {
    IoResultCode = 0;
    // A result of 0, the end of the file, leaves the buffer empty and is no error.
    file.filled = static_cast<std::int32_t>(result);
  }
  file.cursor = 0;
}

void WriteOutBuffer(TextFile& file) {
  if (file.cursor == 0) return;
  const long result = os::Write(file.handle, file.buffer, file.cursor);
  long written = 0;
  if (result < 0) {
    IoResultCode = MapOsError(static_cast<int>(-result));
  } else {
    IoResultCode = 0;
    written = result;
  }
  // A partial write is a failure too; the rest is not offered again.
  if (written != file.cursor) {
    IoResultCode = kDiskWriteError;
    file.filled = -1;
  } else {
    CountWritten(file, written);
  }
  // Emptied after a failure too, so that Append finds room again; the bytes not written are
  // dropped.
  file.cursor = 0;
}

void CloseHandle(TextFile& file) {
  os::Close(file.handle);  // a failing close is ignored
  file.handle = -1;
}

}  // namespace runtime
