#pragma once

// The four files in the working directory through which copies of the program coordinate. The
// launch uses them; --status only looks at them.

namespace names {

// The limit: how many programs are permitted. Read, never written.
inline constexpr char kLimitFileName[] = "cnt.dat";
// The counter: how many programs remain. Created from the limit when missing.
inline constexpr char kCounterFileName[] = "cur.dat";

// The two lock files: a lock is held exactly while its file exists.
// Held for a few file operations around every use of the counter file.
inline constexpr char CounterLock[] = "cur.mutex";
// Held by one copy for the whole of its wait for the count to fall.
inline constexpr char MainLock[] = "base.mutex";

}  // namespace names
