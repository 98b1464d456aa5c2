#pragma once

// MapSharedForReading where the kernel's mmap takes its six arguments as one record in memory
// (s390x), through the runtime's system-call instruction.

#include <sys/mman.h>
#include <sys/syscall.h>

#include "system_call.hpp"
#include "tests/programs/platform/probe_platform.hpp"

namespace probe {

long MapSharedForReading(int handle, long length) {
  const long arguments[6] = {0, length, PROT_READ, MAP_SHARED, handle, 0};
  return runtime::platform::SystemCall(SYS_mmap, reinterpret_cast<long>(arguments));
}

}  // namespace probe
