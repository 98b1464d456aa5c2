#pragma once

// The lines of --status: one fact per line, "name: value", in a fixed order (documented in the
// manual page), so that scripts can read them.

#include "runtime/text_file.hpp"
#include "status/facts.hpp"
#include "status/verdict.hpp"

namespace status {

// Writes the lines to an open output record; every operation is checked, like the progress
// lines, so a failed write stops the process with its code.
void WriteStatusLines(runtime::TextFile& file, const Facts& facts, const Verdict& verdict);

}  // namespace status
