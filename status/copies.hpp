#pragma once

// The copies of the program that work in this directory on this host, found in /proc, and what
// each of them is doing as far as that can be told from outside.

#include "status/facts.hpp"

namespace status {

// A copy is a process whose working directory is this one and whose program is a build of this
// program, found by what they are, not by their names (copies.cpp); this process itself and
// copies that only answer an option are left out, and so are processes that hold nothing: the
// kernel's own threads, zombies and processes gone. Processes whose details /proc refuses (as a
// rule another user's, but the kernel may refuse even root a process of its own) are counted
// instead, since any of them may be a copy, and so is a /proc mounted to hide processes.
//
// A lock file names no owner, so which copy holds the main lock is seen from what the copies
// do: only the holder reads the counter over and over. Each copy's count of read calls is
// watched for a moment (kWatchMilliseconds at most, less once every copy is told): one that
// reads on holds the main lock; one that reads nothing while another is seen holding is queued
// for it; one that reads nothing while no copy is seen holding waits for a lock that cannot be
// named (a stale one, or one whose holder is not scheduled). A copy whose read calls cannot be
// read stays listed, unwatched, and so do all when the clock fails.
void FindCopies(Facts& facts);

inline constexpr long kWatchMilliseconds = 250;
// More reads than a copy makes before it can hold the main lock: two or three for each number
// file of a few lines.
inline constexpr long kHolderReads = 16;

}  // namespace status
