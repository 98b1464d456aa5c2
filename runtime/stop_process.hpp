#pragma once

// The end of the process, as the parts below start-up and exit see it: a failure that no block
// handles stops the process through this. The exit sequence (process.cpp) gives it; the part
// that runs the routine and ends the process lies above the failure machinery, which includes
// only this.

#include <cstdint>

namespace runtime {

// 0 at start; set by StopProcess, and by the exit sequence when output is lost at the end.
extern std::int32_t ExitStatus;

// Sets ExitStatus to code and runs the exit sequence.
[[noreturn]] void StopProcess(std::int32_t code);

}  // namespace runtime
