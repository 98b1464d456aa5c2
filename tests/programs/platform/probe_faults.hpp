#pragma once

// The probe's faults as every processor raises them but the two x86 ones, ppc64le and s390x, whose
// routines differ: each at one labelled instruction, in a routine with a frame record of its own,
// so that the report's first frame is its return into the scenario. Included once by the
// probe_platform.cpp of such a processor, which first names its instructions and says why its
// integer division and floating-point exceptions do not fault:
//   PROBE_STORE_THROUGH_NULL  a store of a word through the pointer in operand 0
//   PROBE_UNDEFINED_INSTRUCTION  an instruction that raises SIGILL
//   PROBE_LOAD_BYTE  a load of the byte at operand 1 into operand 0
//   PROBE_DIVISION_TRAP  where an integer division by zero traps: the instruction that traps on
//     the divisor in operand 0; or else
//   PROBE_NO_DIVISION_FAULT  why it does not: kDivisionWithoutTrap below, or a reason of its own
//   PROBE_NO_FLOATING_POINT_TRAPS  why floating-point exceptions do not fault:
//     kFloatingPointWithoutTrap below, or a reason of its own

#include <cstdint>
#include <string_view>

#include "tests/programs/platform/memory_faults.hpp"
#include "tests/programs/platform/probe_platform.hpp"
#include "tests/programs/platform/undefined_instruction.hpp"

namespace probe {

// Why not, where the processor gives a result instead.
constexpr std::string_view kDivisionWithoutTrap =
    "an integer division by zero does not trap on this processor";
constexpr std::string_view kFloatingPointWithoutTrap =
    "floating-point exceptions do not trap on this processor";

constexpr std::string_view kNoFloatingPointTraps = PROBE_NO_FLOATING_POINT_TRAPS;

#ifdef PROBE_DIVISION_TRAP
}  // namespace probe

// The label on the trapping instruction, so that the report's address can be compared with it.
extern "C" const char ProbeDivisionTrap[];

namespace probe {
namespace {

// noipa: the labelled instruction must exist exactly once.
[[gnu::noipa]] void DivideByZero() {
  volatile std::int64_t zero = 0;
  const std::int64_t divisor = zero;
  __asm__ volatile(
      ".globl ProbeDivisionTrap\n"
      "ProbeDivisionTrap:\n\t" PROBE_DIVISION_TRAP
      :
      : "r"(divisor)
      : "memory");
}

}  // namespace

constinit const Fault kDivisionByZero = {DivideByZero, ProbeDivisionTrap, {}};
#else
constinit const Fault kDivisionByZero = {nullptr, nullptr, PROBE_NO_DIVISION_FAULT};
#endif
constinit const Fault kFloatingPointOverflow = {nullptr, nullptr, kNoFloatingPointTraps};
constinit const Fault kFloatingPointUnderflow = {nullptr, nullptr, kNoFloatingPointTraps};

}  // namespace probe

#include "tests/programs/platform/without_x86_scenarios.hpp"
