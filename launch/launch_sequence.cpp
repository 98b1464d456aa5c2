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

// Whether this copy holds the counter lock in the waiting loop: set by Lock the moment the lock
// file is created (before its handle is closed), cleared once Unlock has released it. A failure
// (a fault signal, whoever sent it) can strike while Lock still waits for the lock of another
// copy, and the cleanup must not delete that; or right after the create, and then the cleanup
// must.
volatile bool HoldsCounterLock = false;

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

  // Hold the main lock while programs remain: a busy loop, each pass under the counter lock.
  for (;;) {
    CleanupBlock {
      Lock(CounterLock, HoldsCounterLock);
      OpenCounterFile();  // no recreation here: a vanished counter file is a failure
      ReadRemaining();
      if (Remaining <= 0) break;
    }
    WithCleanup {
      if (HoldsCounterLock) {
        Unlock(CounterLock);
        HoldsCounterLock = false;
      }
    }
    EndCleanupBlock;
    WriteProgressLine(kHoldingMainLock, Remaining);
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
