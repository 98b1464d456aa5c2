#pragma once

// The two locks of the launch sequence, by the names of their files.

namespace launch {

// Held for a few file operations around every use of the counter file.
inline constexpr char CounterLock[] = "cur.mutex";
// Held by one copy for the whole of its wait for the count to fall.
inline constexpr char MainLock[] = "base.mutex";

}  // namespace launch
