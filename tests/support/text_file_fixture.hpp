#pragma once

// Shared pieces of the in-process tests of TextFile and the whole-number operations: a fresh
// directory and a clean result code per test, pipes that can be read without blocking, and a
// way to see what a record open for reading has left unread.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "runtime/io_result.hpp"
#include "runtime/text_file.hpp"
#include "tests/support/scratch_directory.hpp"

namespace test_support {

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::IoResultCode = 0; }
  void TearDown() override { runtime::IoResultCode = 0; }

  // A record bound to a file of the scratch directory.
  runtime::TextFile BoundTo(const std::string& name) const {
    runtime::TextFile file = NeverBound();
    runtime::Bind(file, scratch.PathOf(name));
    return file;
  }

  static runtime::TextFile NeverBound() {
    runtime::TextFile file;
    std::memset(&file, 0, sizeof file);
    return file;
  }

  ScratchDirectory scratch;
};

// All the bytes of a record, to show that an operation changed nothing.
inline std::string RecordBytes(const runtime::TextFile& file) {
  return std::string(reinterpret_cast<const char*>(&file), sizeof file);
}

// Everything a record open for reading has not yet handed out: the rest of its buffer, then
// whatever further refills bring. Leaves the result code as the last refill set it.
inline std::string Unread(runtime::TextFile& file) {
  std::string rest;
  for (;;) {
    if (file.cursor >= file.filled) {
      file.onTransfer(file);
      if (file.filled <= 0) return rest;
    }
    rest.append(file.buffer + file.cursor, file.filled - file.cursor);
    file.cursor = file.filled;
  }
}

// A pipe whose read end never blocks, so a test can see at once that nothing has arrived.
class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (pipe(ends) != 0) ADD_FAILURE() << "pipe failed";
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    fcntl(readEnd_, F_SETFL, fcntl(readEnd_, F_GETFL) | O_NONBLOCK);
  }
  ~Pipe() {
    CloseReadEnd();
    CloseWriteEnd();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int readEnd() const { return readEnd_; }
  int writeEnd() const { return writeEnd_; }
  // The write end as a path name, so that a record can open the pipe by name.
  std::string WriteEndPath() const { return "/proc/self/fd/" + std::to_string(writeEnd_); }

  // What has arrived so far.
  std::string Take() const {
    std::string arrived;
    char chunk[4096];
    for (;;) {
      const ssize_t count = read(readEnd_, chunk, sizeof chunk);
      if (count <= 0) return arrived;
      arrived.append(chunk, count);
    }
  }
  // True when every writer has gone and all data has been taken.
  bool AtEnd() const {
    char byte;
    return read(readEnd_, &byte, 1) == 0;
  }

  void CloseReadEnd() {
    if (readEnd_ >= 0) close(readEnd_);
    readEnd_ = -1;
  }
  void CloseWriteEnd() {
    if (writeEnd_ >= 0) close(writeEnd_);
    writeEnd_ = -1;
  }

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

// Reads from handle until expected bytes have arrived or the deadline passes.
inline std::string ReadAtLeast(int handle, std::size_t expected,
                               std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  std::string arrived;
  while (arrived.size() < expected) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wanted{handle, POLLIN, 0};
    if (poll(&wanted, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[512];
    const ssize_t count = read(handle, chunk, sizeof chunk);
    if (count <= 0) break;
    arrived.append(chunk, count);
  }
  return arrived;
}

}  // namespace test_support
