#pragma once

// The facts of --status that lie in the working directory itself: the two number files, the two
// lock files and the kind of file system. Only looks: nothing is created, written or deleted.

#include "status/facts.hpp"

namespace status {

void LookAtNumberFiles(Facts& facts);
// Held or free, and for how long, from the time of the lock file. Looked at twice, before and
// after the copies are searched and watched: a lock held by the same file at both looks (its
// handle kept open meanwhile, so that no new lock file can take its inode) was held all the
// time, so a copy holding it would have been seen.
void LookAtLocks(Facts& facts);
// Whether the locks' owners can rule out other users' processes (OwnersFact), from the first
// look at the locks and the file system.
void WeighOwners(Facts& facts);
// Closes the handles the looks kept.
void ReleaseLocks(Facts& facts);
// Local, or shared with other hosts (found by the file system's type).
void LookAtFileSystem(Facts& facts);

}  // namespace status
