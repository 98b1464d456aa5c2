#pragma once

// The one table of the probe scenarios that a processor may skip, and why. A test that runs a
// scenario asks ListedSkip: a skip that the table does not list fails the test, and so does a
// listed skip that does not happen, so that a probe cannot excuse itself from a scenario.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/launch_fixture.hpp"
#include "tests/support/program_runs.hpp"

namespace test_support {

// The probe's processor, by the names of scripts/processors, from its ELF header: the machine
// number, and for 32-bit Arm the float ABI flag that tells armhf from armel.
inline std::string ProbeProcessor() {
  std::ifstream file(RUNTIME_PROBE_PROGRAM_FILE, std::ios::binary);
  unsigned char header[52] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  const bool bigEndian = header[5] == 2;
  const auto half = [&](int at) {
    return bigEndian ? header[at] << 8 | header[at + 1] : header[at + 1] << 8 | header[at];
  };
  constexpr unsigned kArmHardFloat = 0x400;  // EF_ARM_ABI_FLOAT_HARD in the 32-bit e_flags
  switch (half(18)) {
    case 62:
      return "x86-64";
    case 3:
      return "i386";
    case 183:
      return "aarch64";
    case 243:
      return "riscv64";
    case 21:
      return "ppc64le";
    case 22:
      return "s390x";
    case 8:
      return "mips64el";
    case 40:
      return (static_cast<unsigned>(half(36)) & kArmHardFloat) != 0 ? "armhf" : "armel";
    default:
      return "unknown machine " + std::to_string(half(18));
  }
}

// When a listed skip happens.
enum class SkipWhen {
  kAlways,
  kEmulated,       // only where the probe runs under qemu-user
  kWithoutAvx512,  // only where the machine (or its emulator) has no AVX-512 registers
};

struct AllowedSkip {
  std::string_view processors;  // names, each followed by a blank
  std::string_view scenario;
  SkipWhen when;
  std::string_view why;  // the probe's reason after "not on this processor: ", or the cause
  // How the skip shows where the probe cannot say it itself; nullptr: the probe's one line.
  bool (*shows)(const Finished&) = nullptr;
};

inline bool EndedBySigtrap(const Finished& run) {
  return !run.ending.exited && run.ending.signal == SIGTRAP;
}

// The emulator's x87 raises no exception: the scenario runs on without a fault to catch.
inline bool WentOnWithoutAFault(const Finished& run) {
  return run.ending.exited && run.ending.exitStatus == 0 &&
         run.output.find("caught\n") == std::string::npos;
}

inline bool SaysNoVectorRegisters(const Finished& run) {
  return run.output == "no vector registers\n";
}

inline constexpr std::string_view kWithoutX86 =
    "aarch64 riscv64 ppc64le s390x armhf armel mips64el ";
inline constexpr std::string_view kNoDivisionTrap = "aarch64 riscv64 ppc64le armhf armel ";
inline constexpr std::string_view kFloatingPointWithoutTraps =
    "aarch64 riscv64 ppc64le armhf armel ";
inline constexpr std::string_view kNoTraps =
    "floating-point exceptions do not trap on this processor";
inline constexpr std::string_view kS390xMasked =
    "floating-point exceptions stay masked on this processor";
inline constexpr std::string_view kMipsFlagsOnly =
    "floating-point exceptions only set flags here unless a program enables their traps";
inline constexpr std::string_view kEmulatorX87 =
    "the emulator computes in floating point without raising its exceptions";

inline constexpr AllowedSkip kAllowedSkips[] = {
    {kNoDivisionTrap, "division-by-zero", SkipWhen::kAlways,
     "an integer division by zero does not trap on this processor"},
    {"mips64el ", "division-by-zero", SkipWhen::kEmulated,
     "the division's trap is SIGFPE on the kernel, but SIGTRAP under qemu-user 7.2",
     EndedBySigtrap},
    {kFloatingPointWithoutTraps, "floating-point-overflow", SkipWhen::kAlways, kNoTraps},
    {kFloatingPointWithoutTraps, "floating-point-underflow", SkipWhen::kAlways, kNoTraps},
    {kFloatingPointWithoutTraps, "floating-point-after-caught-fault", SkipWhen::kAlways, kNoTraps},
    {"s390x ", "floating-point-overflow", SkipWhen::kAlways, kS390xMasked},
    {"s390x ", "floating-point-underflow", SkipWhen::kAlways, kS390xMasked},
    {"s390x ", "floating-point-after-caught-fault", SkipWhen::kAlways, kS390xMasked},
    {"mips64el ", "floating-point-overflow", SkipWhen::kAlways, kMipsFlagsOnly},
    {"mips64el ", "floating-point-underflow", SkipWhen::kAlways, kMipsFlagsOnly},
    {"mips64el ", "floating-point-after-caught-fault", SkipWhen::kAlways, kMipsFlagsOnly},
    {"x86-64 i386 ", "floating-point-overflow", SkipWhen::kEmulated, kEmulatorX87,
     WentOnWithoutAFault},
    {"x86-64 i386 ", "floating-point-underflow", SkipWhen::kEmulated, kEmulatorX87,
     WentOnWithoutAFault},
    {"x86-64 i386 ", "floating-point-after-caught-fault", SkipWhen::kEmulated, kEmulatorX87,
     WentOnWithoutAFault},
    {kWithoutX86, "direction-flag-at-fault", SkipWhen::kAlways,
     "there is no direction flag on this processor"},
    {kWithoutX86, "vector-register-across-faults", SkipWhen::kAlways,
     "the AVX-512 registers of this scenario exist only on x86"},
    {"x86-64 i386 ", "vector-register-across-faults", SkipWhen::kWithoutAvx512,
     "no AVX-512 registers here", SaysNoVectorRegisters},
};

inline bool MachineHasAvx512() {
  // The emulator (qemu-user 7) offers none.
  if (kProgramEmulated) return false;
  std::ifstream cpus("/proc/cpuinfo");
  std::string word;
  while (cpus >> word) {
    if (word == "avx512f") return true;
  }
  return false;
}

inline bool Applies(const AllowedSkip& skip, std::string_view processor) {
  if (skip.processors.find(std::string(processor) + " ") == std::string_view::npos) return false;
  switch (skip.when) {
    case SkipWhen::kAlways:
      return true;
    case SkipWhen::kEmulated:
      return kProgramEmulated;
    case SkipWhen::kWithoutAvx512:
      return !MachineHasAvx512();
  }
  return false;
}

// Why the test of this run of the scenario skips, when the table lists the skip for the probe's
// processor and it happened; fails the test when a skip happened unlisted, or a listed one did
// not happen.
inline std::optional<std::string> ListedSkip(std::string_view scenario, const Finished& run) {
  const std::string processor = ProbeProcessor();
  for (const AllowedSkip& skip : kAllowedSkips) {
    if (skip.scenario != scenario || !Applies(skip, processor)) continue;
    const bool happened = skip.shows != nullptr ? skip.shows(run)
                                                : run.output == std::string(kNotOnThisProcessor) +
                                                                    std::string(skip.why) + "\n";
    EXPECT_TRUE(happened) << "the listed skip of " << scenario << " on " << processor
                          << " did not happen (" << skip.why << "):\n"
                          << run.output;
    return std::string(skip.why);
  }
  if (NotOnThisProcessor(run)) {
    ADD_FAILURE() << "a skip of " << scenario << " on " << processor
                  << " that the table does not list: " << run.output;
    return run.output;
  }
  return std::nullopt;
}

}  // namespace test_support
