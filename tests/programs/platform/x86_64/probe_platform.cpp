// The probe's part for x86-64 (probe_platform.hpp).

#include <sys/mman.h>
#include <sys/syscall.h>

// Doubled percent signs, because the name is pasted into asm templates with operands.
#define PROBE_VECTOR_REGISTER "%%zmm31"
#define PROBE_STACK_POINTER "rsp"
#include "tests/programs/platform/x86/probe_x86.hpp"

namespace probe {

long MapSharedForReading(int handle, long length) {
  long result;
  // No constraint letter names r10, r8 or r9, so register variables pin the last three arguments
  // there.
  register long flags __asm__("r10") = MAP_SHARED;
  register long file __asm__("r8") = handle;
  register long offset __asm__("r9") = 0;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(SYS_mmap), "D"(0), "S"(length), "d"(PROT_READ), "r"(flags), "r"(file),
                     "r"(offset)
                   : "rcx", "r11", "memory");
  // The kernel's raw result: a failure is a negated error number, and errno stays untouched.
  return result;
}

void ProcessorStartValues(char**) {}

}  // namespace probe
