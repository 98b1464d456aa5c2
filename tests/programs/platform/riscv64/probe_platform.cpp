// The probe's part for riscv64 (probe_platform.hpp).

#define PROBE_STORE_THROUGH_NULL "sw zero, 0(%0)"
#define PROBE_UNDEFINED_INSTRUCTION "unimp"
#define PROBE_LOAD_BYTE "lbu %0, 0(%1)"

// The division gives a defined result (all ones).
#define PROBE_NO_DIVISION_FAULT kDivisionWithoutTrap
#define PROBE_NO_FLOATING_POINT_TRAPS kFloatingPointWithoutTrap

#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/probe_faults.hpp"
