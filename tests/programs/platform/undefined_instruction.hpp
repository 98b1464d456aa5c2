#pragma once

// The probe's SIGILL as most processors raise it: the processor's undefined instruction, which the
// including file names first (PROBE_UNDEFINED_INSTRUCTION), at the one instruction labelled
// ProbeUndefinedInstruction, in a routine with a frame record of its own, so that the report's
// first frame is its return into the scenario.

#include <cstdint>

#include "tests/programs/platform/probe_platform.hpp"

// The label on the faulting instruction, so that the report's address can be compared with it.
extern "C" const char ProbeUndefinedInstruction[];

namespace probe {
namespace {

// noipa: the labelled instruction must exist exactly once.
[[gnu::noipa]] void ExecuteUndefinedInstruction() {
  volatile std::int32_t framed = 0;  // a frame of its own, as the other faulting routines have
  framed = framed + 1;
  __asm__ volatile(
      ".globl ProbeUndefinedInstruction\n"
      "ProbeUndefinedInstruction:\n\t" PROBE_UNDEFINED_INSTRUCTION);
}

}  // namespace

constinit const Fault kUndefinedInstruction = {
    ExecuteUndefinedInstruction, ProbeUndefinedInstruction, {}};

}  // namespace probe
