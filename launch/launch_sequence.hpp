#pragma once

namespace launch {

// Records this launch in the shared counter, queues for the main lock, holds it while programs
// remain, then gives its unit back and hands the main lock on. Returning is the normal end.
void LaunchSequence();

}  // namespace launch
