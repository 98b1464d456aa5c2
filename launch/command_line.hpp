#pragma once

// The informational options. The program otherwise takes no arguments: callers never pass
// these, and any other argument list leaves the launch exactly as without arguments.

namespace launch {

using Routine = void (*)();

// The routine the process runs: WriteHelp for exactly "--help", WriteVersion for exactly
// "--version", WriteStatus for exactly "--status", and LaunchSequence for anything else.
Routine ChooseRoutine(int argumentCount, char** arguments);

// Whether a single argument is one of the options.
bool IsOption(const char* argument);

// A short description on standard output; reads and creates no file, takes no lock.
void WriteHelp();
// "launch-limiter <version>" on standard output.
void WriteVersion();

}  // namespace launch
