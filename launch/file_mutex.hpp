#pragma once

// Lock files: a lock is held exactly while a file of its name exists in the current directory.
// Nothing ties a lock to the process that took it.

namespace launch {

// Returns once the calling process holds the lock: a create-exclusive open, repeated at once
// while the file exists. When the open fails for another reason the lock can never be taken,
// so the process stops with that failure's code, running no handler and no cleanup: the caller
// does not hold the lock, and a cleanup that released it could delete another copy's lock.
void Lock(const char* name);

// Releases the lock by deleting its file. A file already gone counts as released. When the file
// cannot be deleted the lock stays held for ever, so the process stops like a failed Lock: with
// that failure's code and the report, running no handler and no cleanup.
void Unlock(const char* name);

}  // namespace launch
