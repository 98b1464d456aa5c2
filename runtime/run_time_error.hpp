#pragma once

// The run-time error: what the failure machinery records and the report writes out.

#include <cstdint>

namespace runtime {

using CodeAddress = std::uintptr_t;
using StackFrame = const void*;  // a frame register's value: see platform/frame_record.hpp

struct RunTimeError {
  std::uint16_t Code;
  CodeAddress Location;  // 0: none; the report is written exactly when it is set
  StackFrame Frame;      // where the backtrace starts
};

// The most recent run-time error. Written where an error is recorded, by HandleRunTimeError and
// StopOnRunTimeError, and by a completed catch-all handler, which sets Location back to none.
extern RunTimeError LastRunTimeError;

}  // namespace runtime
