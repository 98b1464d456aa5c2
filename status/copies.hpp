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
// A lock file names no owner, so which lock a copy may hold is seen from what the copies do: only
// the holder of the main lock reads the counter over and over, and a holder of either lock given
// processor time reads or lets the lock go at once. Each copy's read calls and processor time are
// watched for a moment (kWatchMilliseconds at most, less once every copy is told); the roles of
// CopyFact say what each look can tell.
void FindCopies(Facts& facts);

// Once the locks have been looked at again: a copy that ran without a read while cur.mutex was
// free at both looks spins for the main lock.
void NameTheWaits(Facts& facts);

inline constexpr long kWatchMilliseconds = 400;
// More reads than a copy makes before it can hold the main lock: two or three for each number
// file of a few lines.
inline constexpr long kHolderReads = 16;
// Processor time, in clock ticks (10 ms), that tells a copy: a holder of a lock reads or lets it
// go in a small part of one.
inline constexpr long kTicksToTell = 2;

}  // namespace status
