// The probe's part for aarch64 (probe_platform.hpp).

#define PROBE_STORE_THROUGH_NULL "str wzr, [%0]"
#define PROBE_UNDEFINED_INSTRUCTION "udf #0"
#define PROBE_LOAD_BYTE "ldrb %w0, [%1]"

// The division gives a defined result (0).
#define PROBE_NO_DIVISION_FAULT kDivisionWithoutTrap
#define PROBE_NO_FLOATING_POINT_TRAPS kFloatingPointWithoutTrap

#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/probe_faults.hpp"
