#pragma once

// The kernel's fstatfs64 record on i386: packed to 4-byte alignment, as on 32-bit ARM.

#include "runtime/platform/generic/statfs64_record.hpp"
