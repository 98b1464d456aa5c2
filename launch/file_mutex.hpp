#pragma once

// Lock files: a lock is held exactly while a file of its name exists in the current directory.
// Nothing ties a lock to the process that took it.

namespace launch {

// Returns once the calling process holds the lock: a create-exclusive open, repeated at once
// while the file exists. When the open fails for another reason the lock can never be taken,
// so the process stops with that failure's code, running no handler and no cleanup: the caller
// does not hold the lock, and a cleanup that released it could delete another copy's lock.
void Lock(const char* name);

// Lock that sets `held` the moment the lock file is created, before anything else runs: a
// failure (a fault signal, whoever sent it) finds it set as soon as the lock is held, and unset
// while the lock is another copy's, so that a cleanup knows whether to release it.
void Lock(const char* name, volatile bool& held);

// Releases the lock by deleting its file. A file already gone counts as released. When the file
// cannot be deleted the lock stays held for ever, so the process stops like a failed Lock: with
// that failure's code and the report, running no handler and no cleanup.
void Unlock(const char* name);

// Unlock that sets `released` the moment the lock file is deleted: a failure (a fault signal,
// whoever sent it) that strikes during the release finds it set once the file is gone, and unset
// while it is not, so that a cleanup knows whether the lock is still to be released.
void Unlock(const char* name, volatile bool& released);

}  // namespace launch
