#include "runtime/error_report.hpp"

#include <string_view>

#include "runtime/protected_blocks.hpp"
#include "runtime/whole_number.hpp"
#include "runtime/whole_number_io.hpp"

namespace runtime {
namespace {

constexpr int kTerminalFrameLimit = 8;
constexpr int kFrameLimit = 256;

void WriteBacktraceLine(TextFile& file, CodeAddress address) {
  char line[kBacktraceLineLength];
  FormatBacktraceLine(address, line);
  WriteText(file, std::string_view(line, sizeof line), 0);
  WriteLineEnd(file);
}

// Reads frames that may be anything: the chain can be broken, and a fault here is expected.
[[gnu::noinline]] __attribute__((no_sanitize("address"))) void WalkFrames(TextFile& file,
                                                                          StackFrame frame) {
  auto current = reinterpret_cast<std::uintptr_t>(frame);
  std::uintptr_t previous = current - 1;
  int count = 0;
  const bool terminal = IsTerminal(file.handle);
  while (current > previous) {
    const auto* words = reinterpret_cast<const volatile std::uintptr_t*>(current);
    const std::uintptr_t returnAddress = words[1];
    const std::uintptr_t next = words[0];
    if (returnAddress == 0) return;
    WriteBacktraceLine(file, returnAddress);
    if (next == 0) return;
    ++count;
    if ((count > kTerminalFrameLimit && terminal) || count > kFrameLimit) return;
    previous = current;
    current = next;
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

void WriteBacktrace(TextFile& file, StackFrame frame) {
  CatchAllBlock {
    WalkFrames(file, frame);
  }
  OnFailure {}
  EndCatchAllBlock;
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
  WriteBacktrace(file, error.Frame);
  WriteText(file, "", 0);
  WriteLineEnd(file);
}

}  // namespace runtime
