#pragma once

// Start-up and the end of the process: the entry that runs the program's routine between them.

#include <cstdint>

#include "runtime/stop_process.hpp"

namespace runtime {

struct StartValuesRecord {
  long argumentCount;
  char** arguments;
  char** environment;
};

extern "C" {
// The arguments and environment the process was started with, kept by ProcessEntry; the
// program itself takes its arguments through main, and the probe program checks these.
extern StartValuesRecord StartValues;

// Starts the runtime, runs routine once with the frame link cleared, then ends the process
// through ExitSequence.
[[noreturn]] void ProcessEntry(int argumentCount, char** arguments, char** environment,
                               void (*routine)());
void StartUp();
// Writes the report when an error location is recorded, writes out the standard records and
// ends the process with ExitStatus.
[[noreturn]] void ExitSequence();
}

}  // namespace runtime
