#include "launch/file_mutex.hpp"

#include <fcntl.h>

#include <cerrno>

#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/system_calls.hpp"

namespace launch {
namespace {

constexpr int kLockFilePermissions = 0700;

// Inlined into both forms of Lock, so that a report of a failed create shows Lock's own return
// into the launch sequence, as for any other lock.
[[gnu::always_inline]] inline void TakeLock(const char* name, volatile bool& held) {
  for (;;) {
    // Interrupted opens are repeated inside OpenRecordingSuccess.
    const long result = runtime::os::OpenRecordingSuccess(name, O_RDONLY | O_CREAT | O_EXCL,
                                                          kLockFilePermissions, held);
    if (result >= 0) {
      runtime::os::Close(static_cast<int>(result));
      return;
    }
    if (result != -EEXIST)
      runtime::StopOnRunTimeError(runtime::MapOsError(static_cast<int>(-result)));
    // Another copy holds the lock: try again at once.
  }
}

}  // namespace

void Lock(const char* name) {
  volatile bool held = false;
  TakeLock(name, held);
}

void Lock(const char* name, volatile bool& held) {
  TakeLock(name, held);
}

void Unlock(const char* name) {
  // Interrupted unlinks are repeated inside Unlink.
  const long result = runtime::os::Unlink(name);
  if (result < 0 && result != -ENOENT) {
    runtime::StopOnRunTimeError(runtime::MapOsError(static_cast<int>(-result)));
  }
}

}  // namespace launch
