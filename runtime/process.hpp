#pragma once

// Start-up and the end of the process.

#include <cstdint>

namespace runtime {

struct StartValuesRecord {
  long argumentCount;
  char** arguments;
  char** environment;
};

extern "C" {
// The arguments and environment the process was started with. The program does not read them;
// the probe program does, to check what each processor's entry point hands over.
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

// 0 at start; written only by StopProcess.
extern std::int32_t ExitStatus;

[[noreturn]] void StopProcess(std::int32_t code);

}  // namespace runtime
