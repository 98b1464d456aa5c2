#pragma once

// The copies of the program that work in this directory on this host, found in /proc, and what
// each of them is doing as far as that can be told from outside.

#include "status/facts.hpp"

namespace status {

// A copy is a process whose program file has this program's name and whose working directory
// is this one; this process itself and copies that only answer an option are left out.
// Processes by this name whose details /proc refuses (another user's) are counted instead.
//
// A lock file names no owner, so which copy holds the main lock is seen from what the copies
// do: only the holder reads the counter over and over. Each copy's count of read calls is
// watched for a moment (kWatchMilliseconds at most, less once every copy is told): one that
// reads on holds the main lock; one that reads nothing while another is seen holding is queued
// for it; one that reads nothing while no copy is seen holding waits for a lock that cannot be
// named (a stale one, or one whose holder is not scheduled).
void FindCopies(Facts& facts);

inline constexpr long kWatchMilliseconds = 250;
// More reads than a copy makes before it can hold the main lock: two or three for each number
// file of a few lines.
inline constexpr long kHolderReads = 16;

}  // namespace status
