#pragma once

// The kernel's fstatfs64 record of the EABI is packed to 4-byte alignment, as i386's is.

#include "runtime/platform/i386/kernel_file_system_status.hpp"
