#pragma once

// The program and the probe program that the process-level tests start: the ones built beside the
// tests, or those of another processor's build, which the environment names when the tests run
// (ctest sets it from the line of scripts/processors that a test preset names; see
// tests/program_under_test.cmake.in). The test programs are thus built once for every processor.

#include <cstdlib>
#include <string>

namespace test_support {

struct ProgramUnderTest {
  std::string command;  // what the tests start: the program, or a script that runs it emulated
  std::string file;     // the program file itself, which addr2line reads
};

inline std::string FromEnvironment(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

inline const ProgramUnderTest& Program() {
  static const ProgramUnderTest program{
      FromEnvironment("LAUNCH_LIMITER_PROGRAM_COMMAND", LAUNCH_LIMITER_BUILT_PROGRAM),
      FromEnvironment("LAUNCH_LIMITER_PROGRAM_FILE", LAUNCH_LIMITER_BUILT_PROGRAM)};
  return program;
}

inline const ProgramUnderTest& Probe() {
  static const ProgramUnderTest probe{
      FromEnvironment("LAUNCH_LIMITER_PROBE_COMMAND", RUNTIME_PROBE_BUILT_PROGRAM),
      FromEnvironment("LAUNCH_LIMITER_PROBE_FILE", RUNTIME_PROBE_BUILT_PROGRAM)};
  return probe;
}

// The emulator (qemu-user) that runs both, empty where they run directly. Under it strace sees
// the emulator's system calls, not the program's; its -strace option lists the program's.
inline const std::string kProgramEmulator = FromEnvironment("LAUNCH_LIMITER_PROGRAM_EMULATOR", "");
inline const bool kProgramEmulated = !kProgramEmulator.empty();

}  // namespace test_support

// The names by which the tests start them.
#define LAUNCH_LIMITER_PROGRAM (::test_support::Program().command)
#define LAUNCH_LIMITER_PROGRAM_FILE (::test_support::Program().file)
#define RUNTIME_PROBE_PROGRAM (::test_support::Probe().command)
#define RUNTIME_PROBE_PROGRAM_FILE (::test_support::Probe().file)
