#pragma once

// The kernel's fstat record of 64-bit POWER: the link count before the mode, as on x86-64.

#include "runtime/platform/generic/stat_record_links_first.hpp"
