#pragma once

// The status of an open file and of its file system on riscv64: the kernel's generic 64-bit
// records and calls, fstat and fstatfs.

#include "runtime/platform/generic_file_status.hpp"
