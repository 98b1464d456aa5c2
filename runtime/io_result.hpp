#pragma once

#include <cstdint>

#include "runtime/exit_codes.hpp"

namespace runtime {

// Result of the last text-file operation; 0 is success. A nonzero code stays until
// CheckIoResult takes it, and while it stays the operations on an open record do nothing
// (text_file.hpp says which look at it).
// The process runs a single thread, so one variable serves.
extern std::uint16_t IoResultCode;

// Turns a Linux error number, as the system-call wrappers give it on every processor
// (system_calls.hpp), into a result code: the IoCode of exit_codes.hpp that names it, or else
// the number itself, so that a failure gives one code on every processor.
std::uint16_t MapOsError(int linuxNumber);

}  // namespace runtime
