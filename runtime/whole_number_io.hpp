#pragma once

// Whole numbers on text files, a number a line: the number, the rest of its line, the line end.
// Like every text-file operation these report trouble only through IoResultCode and do nothing
// while a code is pending.

#include <cstdint>

#include "runtime/text_file.hpp"

namespace runtime {

// Skips blanks (bytes 0 to 32) over any number of lines, then reads one token of at most 255
// bytes. destination is 0 unless a valid number was read; a malformed token leaves 106.
void ReadWholeNumber(TextFile& file, std::int32_t& destination);
// The decimal form, after blanks up to width.
void WriteWholeNumber(TextFile& file, std::int32_t value, std::int32_t width);
// Consumes the rest of the current line and its line end: LF, CR LF, CR, or the end of data.
void SkipRestOfLine(TextFile& file);
// Appends the record's line end, then runs its flush hook if it has one.
void WriteLineEnd(TextFile& file);

}  // namespace runtime
