#pragma once

// The probe's processor scenarios that exist only on x86, as every other processor gives them:
// each says why not, and its test skips. Included once, at its end, by the probe_platform.cpp of
// each processor but the two x86 ones, after it has defined kNoFloatingPointTraps in namespace
// probe (why the floating-point faults of the scenario cannot arise there).

#include "tests/programs/platform/probe_platform.hpp"

namespace probe {

void FloatingPointAfterCaughtFault() {
  NotOnThisProcessor(kNoFloatingPointTraps);
}

void DirectionFlagAtFault() {
  NotOnThisProcessor("there is no direction flag on this processor");
}

void VectorRegisterAcrossFaults() {
  NotOnThisProcessor("the AVX-512 registers of this scenario exist only on x86");
}

// The entry point takes nothing beyond the arguments and the environment.
void ProcessorStartValues(char**) {}

}  // namespace probe
