// The probe's part for mips64el (probe_platform.hpp).

#include <sys/mman.h>
#include <sys/syscall.h>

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

namespace probe {

// The kernel answers in v0 and flags an error in a3, with the positive error number in v0.
long MapSharedForReading(int handle, long length) {
  register long result __asm__("$2") = SYS_mmap;
  register long first __asm__("$4") = 0;
  register long size __asm__("$5") = length;
  register long protection __asm__("$6") = PROT_READ;
  register long flags __asm__("$7") = MAP_SHARED;
  register long file __asm__("$8") = handle;
  register long offset __asm__("$9") = 0;
  __asm__ volatile("syscall"
                   : "+r"(result), "+r"(flags)
                   : "r"(first), "r"(size), "r"(protection), "r"(file), "r"(offset)
                   : "$1", "$3", "$10", "$11", "$12", "$13", "$14", "$15", "$24", "$25", "hi", "lo",
                     "memory");
  return flags != 0 ? -result : result;
}

}  // namespace probe

#include "tests/programs/platform/probe_faults.hpp"
