#pragma once

// --help and --version: text on standard output; they read and create no file and take no lock.

namespace about {

// A short description of the program, its files and its options.
void WriteHelp();
// "launch-limiter <version>".
void WriteVersion();

}  // namespace about
