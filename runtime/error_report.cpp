#include "runtime/error_report.hpp"

#include <cstdint>
#include <string_view>

#include "runtime/platform/frame_record.hpp"
#include "runtime/platform/resume_point.hpp"
#include "runtime/whole_number.hpp"
#include "runtime/whole_number_io.hpp"

namespace runtime {
namespace {

// The report shows the last 8 hexadecimal digits of an address, so only those 32 bits are kept:
// on a 64-bit processor that halves the record, which would otherwise be the largest in the
// program.
using ShownAddress = std::uint32_t;
static_assert(kAddressDigits * 4 == sizeof(ShownAddress) * 8);

struct Backtrace {
  ShownAddress addresses[kBacktraceLimit];
  int length;
};

Backtrace RecordedBacktrace;
// Set while RecordBacktrace reads frames.
platform::ResumePoint* FrameWalkGuard = nullptr;

void WriteBacktraceLine(TextFile& file, CodeAddress address) {
  char line[kBacktraceLineLength];
  FormatBacktraceLine(address, line);
  WriteText(file, std::string_view(line, sizeof line), 0);
  WriteLineEnd(file);
}

// Reads frames that may be anything: the chain can be broken, and a fault here is expected.
[[gnu::noinline]] __attribute__((no_sanitize("address"))) void WalkFrames(StackFrame frame,
                                                                          CodeAddress location) {
  auto current = reinterpret_cast<std::uintptr_t>(frame);
  std::uintptr_t previous = current - 1;
  CodeAddress code = location;
  while (current > previous && RecordedBacktrace.length < kBacktraceLimit) {
    const std::uintptr_t call = platform::CallBefore(platform::ReturnAddressOf(current, code));
    const std::uintptr_t next = platform::CallerFrameOf(current, code);
    if (call == 0) return;
    RecordedBacktrace.addresses[RecordedBacktrace.length++] = static_cast<ShownAddress>(call);
    // Stored before the next frame is read: a fault may end the walk at any read.
    __asm__ volatile("" ::: "memory");
    if (next == 0) return;
    previous = current;
    current = next;
    code = call;
  }
}

}  // namespace

void FormatAddress(CodeAddress address, char (&text)[kAddressDigits]) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int at = kAddressDigits - 1; at >= 0; --at) {
    text[at] = kDigits[address & 0xF];
    address >>= 4;
  }
}

void FormatBacktraceLine(CodeAddress address, char (&text)[kBacktraceLineLength]) {
  text[0] = ' ';
  text[1] = ' ';
  text[2] = '$';
  FormatAddress(address, reinterpret_cast<char(&)[kAddressDigits]>(text[3]));
}

void RecordBacktrace(StackFrame frame, CodeAddress location) {
  platform::ResumePoint guard;
  RecordedBacktrace.length = 0;
  if (SaveResumePoint(&guard) == 0) {
    FrameWalkGuard = &guard;
    WalkFrames(frame, location);
  }
  FrameWalkGuard = nullptr;
}

void EndBacktraceOnFault() {
  if (FrameWalkGuard != nullptr) platform::Resume(*FrameWalkGuard);
}

void WriteBacktrace(TextFile& file) {
  const int limit = IsTerminal(file.handle) ? kTerminalBacktraceLimit : kBacktraceLimit;
  for (int at = 0; at < RecordedBacktrace.length && at < limit; ++at) {
    WriteBacktraceLine(file, RecordedBacktrace.addresses[at]);
  }
}

void WriteRunTimeErrorReport(TextFile& file) {
  const RunTimeError error = LastRunTimeError;
  char number[kMaxNumberTextLength];
  char address[kAddressDigits];
  FormatAddress(error.Location, address);
  WriteText(file, "Runtime error ", 0);
  WriteText(file, std::string_view(number, FormatWholeNumber(error.Code, number)), 0);
  WriteText(file, " at $", 0);
  WriteText(file, std::string_view(address, sizeof address), 0);
  WriteLineEnd(file);
  WriteBacktraceLine(file, error.Location);
  WriteBacktrace(file);
  WriteText(file, "", 0);
  WriteLineEnd(file);
}

}  // namespace runtime
