// The probe's part for mips64el (probe_platform.hpp).

#define PROBE_STORE_THROUGH_NULL "sw $zero, 0(%0)"
// Major opcode 0x3b is reserved before release 6: a reserved-instruction exception.
#define PROBE_UNDEFINED_INSTRUCTION ".word 0xec000000"
#define PROBE_LOAD_BYTE "lbu %0, 0(%1)"

// The division does not trap itself: the check that the compiler puts after it does (teq
// divisor, zero, 7), and the kernel turns that trap into SIGFPE (qemu-user 7.2 into SIGTRAP, which
// no program catches: the tests skip it there).
#define PROBE_DIVISION_TRAP "teq %0, $zero, 7"
#define PROBE_NO_FLOATING_POINT_TRAPS \
  "floating-point exceptions only set flags here unless a program enables their traps"

#include "tests/programs/platform/map_shared_in_registers.hpp"
#include "tests/programs/platform/probe_faults.hpp"
