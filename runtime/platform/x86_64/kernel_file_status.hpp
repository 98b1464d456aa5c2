#pragma once

// The kernel's fstat record on x86-64: the link count before the mode, as on 64-bit POWER.

#include "runtime/platform/generic/stat_record_links_first.hpp"
