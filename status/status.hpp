#pragma once

namespace status {

// --status: looks at the working directory, writes what it finds and its verdict to standard
// output, and ends with the verdict's exit status. Creates, writes, deletes and locks nothing.
void WriteStatus();

}  // namespace status
