#pragma once

// The files a process maps (/proc/PID/maps): an emulator such as qemu-user, or a loader, runs
// the program from a file it maps, not as the process's own program file.

#include <cstdint>

#include "status/proc_files.hpp"

namespace status {

// Whether a file the process maps is the program (by identity) or carries its mark: 1 or 0, or
// the negated error number when the record or a mapped file cannot be read, which leaves the
// question open. runs is the process's own program file, which the caller has looked at. A mapped
// file is looked into only where AnswersWithoutWait, with the look's program and directory.
long MapsTheProgram(const FileIdentity& program, const FileIdentity& directory, std::int32_t pid,
                    const FileIdentity& runs);

}  // namespace status
