/*
 * Prints fixed text line by line to standard output: both public functions pass constant strings
 * to one helper, which adds the line end and checks each write.
 */
#include "about/about.hpp"

#include <string_view>

#include "runtime/failure.hpp"
#include "runtime/standard_files.hpp"
#include "runtime/whole_number_io.hpp"

namespace about {
namespace {

// Entries carry no line end, since WriteLine adds it. The file names are spelled out by hand, so a
// renamed file must be changed here too.
constexpr std::string_view kHelpLines[] = {
    "Usage: launch-limiter [--help | --version | --status]",
    "Records this launch, then holds it back until enough other launches have been",
    "recorded. Copies started in one directory coordinate only through four files there:",
    "  cnt.dat     the limit: how many programs are permitted (read, never written)",
    "  cur.dat     the counter: how many programs remain (created from the limit)",
    "  cur.mutex   the lock around every use of the counter",
    "  base.mutex  the main lock, held by the copy that waits for the count to fall",
    "--status reports the state of the working directory and changes nothing.",
    "Exit status: 0 after a normal end, else the code of the failure that stopped it.",
    "See man launch-limiter for the progress lines, recovery and the exit codes.",
};

// Joined at compile time, so the macro must expand to a string literal; the space before the
// closing quote separates name and version.
constexpr std::string_view kVersionLine = "launch-limiter " LAUNCH_LIMITER_VERSION;

void WriteLine(std::string_view line) {
  IoChecked(runtime::WriteText(runtime::StandardOutput, line, 0));
  IoChecked(runtime::WriteLineEnd(runtime::StandardOutput));
}

}  // namespace

void WriteHelp() {
  for (std::string_view line : kHelpLines) WriteLine(line);
}

void WriteVersion() {
  WriteLine(kVersionLine);
}

}  // namespace about
