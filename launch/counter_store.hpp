#pragma once

// The limit file and the counter file. Every text-file operation but Bind is followed by
// CheckIoResult. The operations are inlined into the launch sequence, so that a failure they
// detect is detected in the launch sequence's own frame; OpenOrInitialise holds a catch-all
// block and is a statement macro for the same reason (see protected_blocks.hpp).

#include <cstdint>

#include "runtime/failure.hpp"
#include "runtime/protected_blocks.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number_io.hpp"

namespace launch {

inline constexpr char kLimitFileName[] = "cnt.dat";
inline constexpr char kCounterFileName[] = "cur.dat";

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

// Rewrites the counter file with value: its decimal text and one line end.
[[gnu::always_inline]] inline void WriteCounterFile(std::int32_t value) {
  IoChecked(runtime::OpenForWriting(CounterFile));
  IoChecked(runtime::WriteWholeNumber(CounterFile, value, 0));
  IoChecked(runtime::WriteLineEnd(CounterFile));
  IoChecked(runtime::Close(CounterFile));
}

[[gnu::always_inline]] inline void WriteRemaining() {
  WriteCounterFile(Remaining);
}

}  // namespace launch

// Leaves the counter file open for reading. Any failure of the open, whatever its code, is
// caught and the file is created afresh from the Limit of this run, then opened again; a
// failure in that handler leaves the block.
#define OpenOrInitialise()                       \
  CatchAllBlock {                                \
    ::launch::OpenCounterFile();                 \
  }                                              \
  OnFailure {                                    \
    ::launch::WriteCounterFile(::launch::Limit); \
    ::launch::OpenCounterFile();                 \
  }                                              \
  EndCatchAllBlock
