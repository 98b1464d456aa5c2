#include "launch/file_mutex.hpp"

#include <fcntl.h>

#include <cerrno>

#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/system_calls.hpp"

namespace launch {
namespace {

constexpr int kLockFilePermissions = 0700;

// Takes the lock through create, which makes the exclusive create of the lock file. Inlined
// into both forms of Lock, so that a report of a failed create shows Lock's own return into the
// launch sequence, as for any other lock.
template <typename Create>
[[gnu::always_inline]] inline void TakeLock(const char* name, Create create) {
  constexpr int kFlags = O_RDONLY | O_CREAT | O_EXCL;
  for (;;) {
    // Interrupted opens are repeated inside the create.
    const long result = create(name, kFlags, kLockFilePermissions);
    if (result >= 0) {
      runtime::os::Close(static_cast<int>(result));
      return;
    }
    if (result != -EEXIST)
      runtime::StopOnRunTimeError(runtime::MapOsError(static_cast<int>(-result)));
    // Another copy holds the lock: try again at once.
  }
}

// The end of a release by the unlink's result: a lock file already gone counts as released.
// Inlined into both forms of Unlock, as TakeLock is into Lock.
[[gnu::always_inline]] inline void StopUnlessReleased(long result) {
  if (result < 0 && result != -ENOENT) {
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
