// The probe's part for 32-bit ARM, armhf and armel (probe_platform.hpp).

#define PROBE_STORE_THROUGH_NULL "str %0, [%0]"
#define PROBE_UNDEFINED_INSTRUCTION "udf #0"
#define PROBE_LOAD_BYTE "ldrb %0, [%1]"

// No division instruction traps: the compiler's division routines give a result (0, from
// __aeabi_idiv0 in runtime/platform/arm/division_by_zero.cpp).
#define PROBE_NO_DIVISION_FAULT kDivisionWithoutTrap
#define PROBE_NO_FLOATING_POINT_TRAPS kFloatingPointWithoutTrap

#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/probe_faults.hpp"
