#pragma once

// The probe program's part for each processor: platform/<processor>/probe_platform.cpp defines
// every name under "Each processor defines" below, in every processor's folder alike, and may use
// the probe's own output routines under "The probe gives". A scenario that cannot happen on a
// processor says so through the same names: a Fault without a routine, or a scenario that writes
// NotOnThisProcessor and why.

#include <cstdint>
#include <string_view>

namespace probe {

// --- The probe gives (runtime_probe.cpp) --------------------------------------------------------

void WriteLine(std::string_view text);
void WriteNumberLine(std::string_view text, std::int32_t value);
// The address in decimal: those of a non-PIE program fit a whole number.
void WriteAddressLine(std::string_view text, const void* address);
// Writes "not on this processor: " and why; the test that runs the scenario skips with it.
void NotOnThisProcessor(std::string_view why);

// --- Each processor defines
// -----------------------------------------------------------------------

// A fault: the routine that raises it, at the one instruction that `at` marks. Where the
// processor cannot raise it: no routine, and why not.
struct Fault {
  void (*raise)();
  const void* at;
  std::string_view whyNot;
};

// SIGSEGV: a store through a null pointer.
extern const Fault kStoreThroughNull;
// SIGILL: the processor's undefined instruction.
extern const Fault kUndefinedInstruction;
// SIGFPE: an integer division by zero.
extern const Fault kDivisionByZero;
// SIGFPE: an unmasked floating-point overflow, and underflow.
extern const Fault kFloatingPointOverflow;
extern const Fault kFloatingPointUnderflow;

// SIGBUS, when address lies in a mapped page that has no file behind it any more: loads the byte
// there at the instruction labelled ProbeFaultingLoad.
std::uint32_t LoadByte(const void* address);
extern "C" const char ProbeFaultingLoad[];

// mmap(nullptr, length, PROT_READ, MAP_SHARED, handle, 0), made directly (the probe has no C
// library in the release build); the result as the kernel gives it, an error as -errno.
long MapSharedForReading(int handle, long length);

// After an overflow of kFloatingPointOverflow was caught, the next floating-point instruction
// that would raise a pending exception: writes "no second fault" when it goes on.
void FloatingPointAfterCaughtFault();
// A caught fault that struck with the direction flag set: writes "direction flag " and the flag
// in the handler.
void DirectionFlagAtFault();
// Faults with a vector register set, at 16 stack offsets: writes how many of the handlers found
// it changed, or "no vector registers" where the machine has none of the kind.
void VectorRegisterAcrossFaults();
// Writes what the processor's entry point took from the initial stack beyond the arguments and
// the environment (behind the environment's end), each as a line ending in "found", or in "not
// offered" where the kernel offers none; nothing where it takes nothing more.
void ProcessorStartValues(char** environment);

}  // namespace probe
