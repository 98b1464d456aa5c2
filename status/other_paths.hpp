#pragma once

// Other ways to the files of this directory than its own path: an overlay mount whose layer it
// lies in (or whose merged view it is), and a file server that serves it to other hosts (an NFS
// export, a GlusterFS brick, an SMB share). A copy working through one of those works in "another
// directory" by device and inode, so the look cannot rule it out.

#include <cstdint>

#include "status/facts.hpp"

namespace status {

// Looks at the mount table for overlays over this directory, and at the NFS server's exports.
void LookForOtherPaths(Facts& facts);

// Whether the process (whose record gave name) is a file server that may serve this directory:
// its name, or null.
const char* ServerOfHere(std::int32_t pid, const char* name);

}  // namespace status
