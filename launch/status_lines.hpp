#pragma once

// The lines of --status: one fact per line, "name: value", in a fixed order (documented in the
// manual page), so that scripts can read them.

#include "launch/status_facts.hpp"
#include "launch/status_verdict.hpp"
#include "runtime/text_file.hpp"

namespace launch::status {

// Writes the lines to an open output record; every operation is checked, like the progress
// lines, so a failed write stops the process with its code.
void WriteStatusLines(runtime::TextFile& file, const Facts& facts, const Verdict& verdict);

}  // namespace launch::status
