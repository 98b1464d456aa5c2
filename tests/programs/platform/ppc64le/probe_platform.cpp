// The probe's part for ppc64 (probe_platform.hpp).

#include <cstdint>

#include "tests/programs/platform/probe_platform.hpp"

// A register that holds an address here is one of r1 to r31: r0 in its place reads as 0.
#define PROBE_ADDRESS_OPERAND "b"
#define PROBE_STORE_THROUGH_NULL "stw %0, 0(%0)"
#define PROBE_LOAD_BYTE "lbz %0, 0(%1)"
#include "tests/programs/platform/memory_faults.hpp"

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeUndefinedInstruction[];

namespace probe {
namespace {

// noipa: each labelled instruction must exist exactly once. Routines that call nothing keep
// their return address in LR; the fault entry puts it into their record: this one has no frame,
// unlike the undefined instruction of the other processors.
// Primary opcode 0 is no instruction. Not the zero word itself: that starts a routine's
// traceback table, where the fault entry looks for one.
[[gnu::noipa]] void ExecuteUndefinedInstruction() {
  __asm__ volatile(
      ".globl ProbeUndefinedInstruction\n"
      "ProbeUndefinedInstruction:\n\t"
      ".long 1");
}

constexpr std::string_view kNoFloatingPointTraps =
    "floating-point exceptions do not trap on this processor";

}  // namespace

constinit const Fault kUndefinedInstruction = {
    ExecuteUndefinedInstruction, ProbeUndefinedInstruction, {}};
// The division's result is undefined, and no signal comes.
constinit const Fault kDivisionByZero = {
    nullptr, nullptr, "an integer division by zero does not trap on this processor"};
constinit const Fault kFloatingPointOverflow = {nullptr, nullptr, kNoFloatingPointTraps};
constinit const Fault kFloatingPointUnderflow = {nullptr, nullptr, kNoFloatingPointTraps};

}  // namespace probe

#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/without_x86_scenarios.hpp"
