#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

// The one directory under the system's temporary directory that holds everything this test
// process creates: scratch directories, captured outputs, traces. It is watched by a guardian
// process that outlives the test process: once that is gone, however it ended (a failed
// assertion, a crash, the kill of a test timeout), the guardian kills the process groups of the
// children still registered and removes the directory.
const std::string& RunDirectory();

// A started child, its own process group leader; killed with its group should the test process
// go first. Unregister it once it has been reaped.
void RegisterChild(pid_t pid);
void UnregisterChild(pid_t pid);

}  // namespace test_support
