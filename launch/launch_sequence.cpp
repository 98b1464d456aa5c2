#include "launch/launch_sequence.hpp"

#include <cstdint>

#include "launch/counter_store.hpp"
#include "launch/file_mutex.hpp"
#include "launch/progress_lines.hpp"
#include "names/file_names.hpp"

namespace launch {

using names::CounterLock;
using names::MainLock;

runtime::TextFile LimitFile;
runtime::TextFile CounterFile;
std::int32_t Limit;
std::int32_t Remaining;

namespace {

// The counter lock of the waiting loop: taken is set by Lock the moment the lock file is
// created (before its handle is closed), released by Unlock the moment it is deleted; both are
// cleared once a pass has released it. A failure (a fault signal, whoever sent it) can strike
// while Lock still waits for the lock of another copy, and the cleanup must not delete that; right
// after the create, and then the cleanup must; or while a pass releases the lock, and then the
// cleanup must exactly when the file is not yet gone.
volatile bool CounterLockTaken = false;
volatile bool CounterLockReleased = false;

// Both inlined into LaunchSequence, so that a report of a failure in the wait shows the same
// frames as one anywhere else in the launch.
[[gnu::always_inline]] inline void ReleaseCounterLock() {
  Unlock(CounterLock, CounterLockReleased);
  CounterLockTaken = false;
  CounterLockReleased = false;
}

// The passes of the wait, each under the counter lock, until the count has fallen to 0 or less.
// Every pass releases the counter lock here, the last one included: the block around the wait
// still covers the release, so that no instruction between the release and the way out of the
// block runs with the lock held and no block active.
[[gnu::always_inline]] inline void WaitWhileProgramsRemain() {
  for (;;) {
    Lock(CounterLock, CounterLockTaken);
    OpenCounterFile();  // no recreation here: a vanished counter file is a failure
    ReadRemaining();
    ReleaseCounterLock();
    if (Remaining <= 0) return;
    WriteProgressLine(kHoldingMainLock, Remaining);
  }
}

// 32-bit two's-complement addition that wraps instead of overflowing.
std::int32_t WrappingAdd(std::int32_t value, std::int32_t step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                   static_cast<std::uint32_t>(step));
}

}  // namespace

void LaunchSequence() {
  ReadLimit();

  // Record the launch.
  runtime::Bind(CounterFile, kCounterFileName);
  Lock(CounterLock);
  OpenOrInitialise();
  ReadRemaining();
  Remaining = WrappingAdd(Remaining, -1);
  WriteRemaining();
  WriteProgressLine(kRecordingLaunch, Remaining);
  Unlock(CounterLock);

  // Queue for the main lock.
  WriteProgressLine(kTakingMainLock);
  Lock(MainLock);

  // Hold the main lock while programs remain: a busy loop, each pass under the counter lock. The
  // cleanup releases the counter lock when a failure left it held, and so also when a failure
  // strikes while a pass releases it; on the normal way out the pass has released it already.
  for (;;) {
    CleanupBlock {
      WaitWhileProgramsRemain();
      break;
    }
    WithCleanup {
      if (CounterLockTaken && !CounterLockReleased) ReleaseCounterLock();
    }
    EndCleanupBlock;
  }

  // Give the unit back and hand the main lock on.
  Lock(CounterLock);
  OpenOrInitialise();
  ReadRemaining();
  Remaining = WrappingAdd(Remaining, 1);
  WriteRemaining();
  Unlock(CounterLock);
  WriteProgressLine(kLimitReached);
  Unlock(MainLock);
  WriteProgressLine(kReleasingMainLock, Remaining);
}

}  // namespace launch
