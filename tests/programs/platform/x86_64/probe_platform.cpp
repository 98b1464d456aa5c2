// The probe's part for x86-64 (probe_platform.hpp).

#define PROBE_VECTOR_REGISTER "%%zmm31"
#define PROBE_STACK_POINTER "rsp"
#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/x86/probe_x86.hpp"

namespace probe {

void ProcessorStartValues(char**) {}

}  // namespace probe
