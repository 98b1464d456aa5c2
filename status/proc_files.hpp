#pragma once

// Reading the records of /proc: small files, symbolic links and whole files searched, by paths
// built in place.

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

// Which file a path reaches: the device it lies on and its inode number. Two paths reach the
// same file exactly when both are equal, whatever names, links or mounts lead there.
struct FileIdentity {
  std::uint64_t device;
  std::uint64_t inode;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a path reaches, symbolic links followed (the links of /proc too,
// which reach a process's directory or program even when its path is gone): 0, or the negated
// error number.
long IdentityOf(const char* path, FileIdentity& identity);

// Whether a file may be looked into (opened, read, or found again by its path) without waiting
// on a server: it lies on a file system of a block device, which the kernel serves itself, or on
// one that this look has used itself (that of its program or of its directory). Elsewhere (on a
// network or FUSE mount among others) it is not touched: a mount whose server or storage has died
// would hold the look up for ever. Its identity, as the kernel holds it, is had without a wait.
bool AnswersWithoutWait(std::uint64_t device, const FileIdentity& program,
                        const FileIdentity& directory);

// The target of a symbolic link: its length, or the negated error number.
long ReadLink(const char* path, char* text, std::size_t size);

// The number of a field of a /proc record of "name: value" lines ("syscr: 12" of
// /proc/PID/io, "Threads:\t1" of /proc/PID/status), in 64 bits on every processor: a copy that
// holds the main lock passes 2^31 read calls within a day. -1 when the record has no such field
// at the start of a line or its value is no number that fits.
std::int64_t NumberField(std::string_view record, std::string_view name);

// Gives each line of a file (a /proc record of any length) to look, with context, until look
// returns non-zero: that, 0, or the negated error number of the file's open or read. A line
// longer than 4 KiB comes in pieces.
long EachLineOf(const char* path, long (*look)(std::string_view line, void* context),
                void* context);

// The option that a mount table (/proc/PID/mountinfo) names for a mount that maps users.
inline constexpr std::string_view kIdmapped = "idmapped";

// Whether a file holds a text anywhere (read through, in pieces): 1 or 0, or the negated error
// number.
long FileContains(const char* path, std::string_view text);

}  // namespace status
