#pragma once

// The kernel's fstat record of 64-bit POWER is laid out as x86-64's: the link count before the
// mode, 64-bit times.

#include "runtime/platform/x86_64/kernel_file_status.hpp"
