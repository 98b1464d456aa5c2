#pragma once

// The limit file and the counter file. Every text-file operation but Bind is followed by
// CheckIoResult. The operations are inlined into the launch sequence, so that a failure they
// detect is detected in the launch sequence's own frame; OpenOrInitialise and CreateCounterFile
// hold catch-all blocks and are statement macros for the same reason (see protected_blocks.hpp).

#include <cstdint>

#include "names/file_names.hpp"
#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/protected_blocks.hpp"
#include "runtime/system_calls.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number_io.hpp"

namespace launch {

using names::kCounterFileName, names::kLimitFileName;

extern runtime::TextFile LimitFile;
extern runtime::TextFile CounterFile;
extern std::int32_t Limit;      // programs permitted
extern std::int32_t Remaining;  // programs still free; may fall to 0 or below

// Limit := the first number in "cnt.dat"; no lock is taken.
[[gnu::always_inline]] inline void ReadLimit() {
  runtime::Bind(LimitFile, kLimitFileName);
  IoChecked(runtime::OpenForReading(LimitFile));
  IoChecked(runtime::ReadWholeNumber(LimitFile, Limit));
  IoChecked(runtime::SkipRestOfLine(LimitFile));
  IoChecked(runtime::Close(LimitFile));
}

// The plain open of the counter file, without creating it.
[[gnu::always_inline]] inline void OpenCounterFile() {
  IoChecked(runtime::OpenForReading(CounterFile));
}

// With the counter file open for reading: Remaining := its number; then it is closed.
[[gnu::always_inline]] inline void ReadRemaining() {
  IoChecked(runtime::ReadWholeNumber(CounterFile, Remaining));
  IoChecked(runtime::SkipRestOfLine(CounterFile));
  IoChecked(runtime::Close(CounterFile));
}

// The counter file is rewritten in place: opened for writing without truncation (created when
// missing), the number and its line end written over the old text, and only then cut to the
// bytes written. At every moment it reads as the old number or the new one, since any tail of a
// longer old text stands after the new line end, where reading stops. A truncating open would
// leave it empty, and read as 0, until the new text reached it.
[[gnu::always_inline]] inline void OpenCounterFileForRewriting() {
  IoChecked(runtime::OpenForOverwriting(CounterFile));
}

[[gnu::always_inline]] inline void WriteCounterText(std::int32_t value) {
  IoChecked(runtime::WriteWholeNumber(CounterFile, value, 0));
  IoChecked(runtime::WriteLineEnd(CounterFile));
  IoChecked(runtime::Truncate(CounterFile));
  IoChecked(runtime::Close(CounterFile));
}

[[gnu::always_inline]] inline void WriteRemaining() {
  OpenCounterFileForRewriting();
  WriteCounterText(Remaining);
}

// In a handler that caught a failed open of the counter file: whether the file is missing.
[[gnu::always_inline]] inline bool CounterFileMissing() {
  return runtime::LastRunTimeError.Code == runtime::kFileNotFound;
}

// Deletes a counter file this copy has just created and could not write, so that it does not
// stay behind empty; the failure that follows is what counts, so the unlink's result is not.
[[gnu::always_inline]] inline void DeleteCounterFile() {
  runtime::os::Unlink(kCounterFileName);
}

}  // namespace launch

// Creates the missing counter file holding value. When it cannot be written, the file that was
// just created is deleted again before the failure goes on; the counter lock is held, so no other
// copy can have created it meanwhile.
#define CreateCounterFile(value)           \
  ::launch::OpenCounterFileForRewriting(); \
  CatchAllBlock {                          \
    ::launch::WriteCounterText(value);     \
  }                                        \
  OnFailure {                              \
    ::launch::DeleteCounterFile();         \
    ::runtime::ReraiseCaught();            \
  }                                        \
  EndCatchAllBlock

// Leaves the counter file open for reading. Only a missing file is created, from the Limit of
// this run, and then opened again; any other failure of the open goes on unchanged, like a
// failure of the handler's own steps.
#define OpenOrInitialise()                                           \
  CatchAllBlock {                                                    \
    ::launch::OpenCounterFile();                                     \
  }                                                                  \
  OnFailure {                                                        \
    if (!::launch::CounterFileMissing()) ::runtime::ReraiseCaught(); \
    CreateCounterFile(::launch::Limit);                              \
    ::launch::OpenCounterFile();                                     \
  }                                                                  \
  EndCatchAllBlock
