#pragma once

// MapSharedForReading where the kernel takes mmap's six arguments in registers, through the
// runtime's system-call instruction. Where the kernel has mmap2 (the 32-bit processors), that,
// whose offset counts 4096-byte pages (0 either way): i386's old mmap takes a record instead.

#include <sys/mman.h>
#include <sys/syscall.h>

#include "system_call.hpp"
#include "tests/programs/platform/probe_platform.hpp"

namespace probe {

long MapSharedForReading(int handle, long length) {
#ifdef SYS_mmap2
  constexpr long kMap = SYS_mmap2;
#else
  constexpr long kMap = SYS_mmap;
#endif
  return runtime::platform::SystemCall(kMap, 0, length, PROT_READ, MAP_SHARED, handle, 0);
}

}  // namespace probe
