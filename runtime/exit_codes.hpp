#pragma once

// Every exit status the runtime ends a process with. A failed operating-system call that none of
// these names ends it with the Linux number of its error, on every processor (MapOsError). The
// program's --status adds its own statuses (status/verdict.hpp).

#include <cstdint>

namespace runtime {

// The result codes of the text-file operations (IoResultCode), and the statuses of the run-time
// errors they become.
enum IoCode : std::uint16_t {
  kFileNotFound = 2,      // ENOENT
  kNameTooLong = 3,       // ENAMETOOLONG
  kTooManyOpenFiles = 4,  // ENFILE, EMFILE
  kAccessDenied = 5,      // EACCES, EEXIST, EISDIR, EROFS, ENOTEMPTY
  kInvalidHandle = 6,     // EBADF
  kDiskWriteError = 101,  // EINTR, EIO, EAGAIN, ENOSPC, EPIPE
  kFileNotAssigned = 102,
  kFileNotOpen = 103,
  kFileNotOpenForInput = 104,
  kFileNotOpenForOutput = 105,
  kInvalidNumber = 106,
  kMemoryRefused = 217,    // ENOMEM, EFAULT
  kInvalidArgument = 218,  // EINVAL
};

// The statuses of fault signals (fault_handler.cpp).
inline constexpr int kDivisionByZero = 200;
inline constexpr int kFloatingPointOverflow = 205;
inline constexpr int kFloatingPointUnderflow = 206;
inline constexpr int kInvalidFloatingPointOperation = 207;
inline constexpr int kBusError = 214;
inline constexpr int kAccessViolation = 216;

// The statuses with which the failure machinery stops on its own inconsistent stacks.
inline constexpr std::int32_t kBlockStackBroken = 255;
inline constexpr std::int32_t kFailureStackBroken = 1;

// The highest status a process can end with; a higher error code ends it with this.
inline constexpr std::uint16_t kHighestExitCode = 255;

}  // namespace runtime
