#pragma once

// The kernel's fstatfs64 record of the EABI: packed to 4-byte alignment, as on i386.

#include "runtime/platform/generic/statfs64_record.hpp"
