#pragma once

#include <cstdint>

namespace runtime {

// Result of the last text-file operation; 0 is success. A nonzero code stays until
// CheckIoResult takes it, and while it stays every text-file operation but Bind does nothing.
// The process runs a single thread, so one variable serves.
extern std::uint16_t IoResultCode;

// Codes that the text-file operations leave besides the mapped OS errors.
enum IoCode : std::uint16_t {
  kFileNotFound = 2,
  kAccessDenied = 5,
  kDiskWriteError = 101,
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
  kInvalidNumber = 106,
};

// Turns a Linux error number into a result code.
std::uint16_t MapOsError(int number);

}  // namespace runtime
