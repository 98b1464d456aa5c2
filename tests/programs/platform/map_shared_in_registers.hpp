#pragma once

// MapSharedForReading where the kernel takes mmap's six arguments in registers and answers as
// its other calls do (runtime/platform/generic/system_call.hpp): the registers are those of the
// processor's system_call_registers.hpp. Where the kernel has no mmap of its own (32-bit ARM),
// mmap2, whose offset counts 4096-byte pages: 0 either way.

#include <sys/mman.h>
#include <sys/syscall.h>

#include "system_call_registers.hpp"
#include "tests/programs/platform/probe_platform.hpp"

namespace probe {

long MapSharedForReading(int handle, long length) {
#ifdef SYS_mmap
  register long number __asm__(SYSTEM_CALL_NUMBER_REGISTER) = SYS_mmap;
#else
  register long number __asm__(SYSTEM_CALL_NUMBER_REGISTER) = SYS_mmap2;
#endif
  register long first __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_1) = 0;
  register long size __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_2) = length;
  register long protection __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_3) = PROT_READ;
  register long flags __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_4) = MAP_SHARED;
  register long file __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_5) = handle;
  register long offset __asm__(SYSTEM_CALL_ARGUMENT_REGISTER_6) = 0;
  __asm__ volatile(SYSTEM_CALL_INSTRUCTION
                   : "+r"(first)
                   : "r"(number), "r"(size), "r"(protection), "r"(flags), "r"(file), "r"(offset)
                   : "memory");
  return first;
}

}  // namespace probe
