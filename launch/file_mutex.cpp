#include "launch/file_mutex.hpp"

#include <fcntl.h>

#include <cerrno>

#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/system_calls.hpp"

namespace launch {
namespace {

constexpr int kLockFilePermissions = 0700;

// ENODATA from the create means that the name is in flux at another client of a shared file
// system, not that the lock cannot be taken: a GlusterFS brick answers the lookup of a lock file
// that another client is creating before the file's id is set, and the next try finds the file
// (EEXIST). The lookup fails before any create is sent, so nothing was made: it is tried again
// like EEXIST, but only so many times in a row, so that one that lasts stops the copy with its
// report instead of spinning for ever.
constexpr int kNameInFluxTries = 1000;

// Takes the lock through create, which makes the exclusive create of the lock file. Inlined
// into both forms of Lock, so that a report of a failed create shows Lock's own return into the
// launch sequence, as for any other lock.
template <typename Create>
[[gnu::always_inline]] inline void TakeLock(const char* name, Create create) {
  constexpr int kFlags = O_RDONLY | O_CREAT | O_EXCL;
  int inFlux = 0;
  for (;;) {
    // Interrupted opens are repeated inside the create.
    const long result = create(name, kFlags, kLockFilePermissions);
    if (result >= 0) {
      runtime::os::Close(static_cast<int>(result));
      return;
    }
    if (result == runtime::os::ErrorResult(EEXIST)) {
      inFlux = 0;
    } else if (result != runtime::os::ErrorResult(ENODATA) || ++inFlux == kNameInFluxTries) {
      runtime::StopOnRunTimeError(runtime::MapOsError(static_cast<int>(-result)));
    }
    // Another copy holds the lock, or is taking it: try again at once.
  }
}

// The end of a release by the unlink's result: a lock file already gone counts as released.
// Inlined into both forms of Unlock, as TakeLock is into Lock.
[[gnu::always_inline]] inline void StopUnlessReleased(long result) {
  if (result < 0 && result != runtime::os::ErrorResult(ENOENT)) {
    runtime::StopOnRunTimeError(runtime::MapOsError(static_cast<int>(-result)));
  }
}

}  // namespace

void Lock(const char* name) {
  TakeLock(name, runtime::os::Open);
}

void Lock(const char* name, volatile bool& held) {
  // The recorded create: no instant between the create and `held` in which a fault signal could
  // find the lock taken but not marked.
  TakeLock(name, [&held](const char* lockName, int flags, int permissions) {
    return runtime::os::OpenRecordingSuccess(lockName, flags, permissions, held);
  });
}

void Unlock(const char* name) {
  // Interrupted unlinks are repeated inside Unlink.
  StopUnlessReleased(runtime::os::Unlink(name));
}

void Unlock(const char* name, volatile bool& released) {
  StopUnlessReleased(runtime::os::UnlinkRecordingSuccess(name, released));
}

}  // namespace launch
