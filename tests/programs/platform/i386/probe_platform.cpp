// The probe's part for i386 (probe_platform.hpp).

#define PROBE_VECTOR_REGISTER "%%zmm7"
#define PROBE_STACK_POINTER "esp"
#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/x86/probe_x86.hpp"

// Where _start found the auxiliary vector, and the kernel's system-call entry that it took from
// there (or null).
extern "C" void* AuxiliaryVector;
extern "C" void* SystemCallEntry;

namespace probe {

// Whether _start found the auxiliary vector right behind the environment's null, and took the
// kernel's system-call entry from it when the kernel (or the emulator) offers one.
void ProcessorStartValues(char** environment) {
  constexpr std::uintptr_t kSystemCallEntryType = 32;  // AT_SYSINFO
  char** end = environment;
  while (*end != nullptr) ++end;
  auto* const auxiliary = reinterpret_cast<std::uintptr_t*>(end + 1);
  WriteLine(AuxiliaryVector == auxiliary ? "auxiliary vector found" : "auxiliary vector missed");
  std::uintptr_t offered = 0;
  for (const std::uintptr_t* pair = auxiliary; pair[0] != 0; pair += 2) {
    if (pair[0] == kSystemCallEntryType) offered = pair[1];
  }
  if (offered == 0) {
    WriteLine("system-call entry not offered");
  } else {
    WriteLine(reinterpret_cast<std::uintptr_t>(SystemCallEntry) == offered
                  ? "system-call entry found"
                  : "system-call entry missed");
  }
}

}  // namespace probe
