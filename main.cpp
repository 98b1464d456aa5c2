// The process entry: start-up, the routine the arguments choose run once, the exit sequence.
// Every build comes here: the release program from the runtime's own entry point, the hosted
// builds from the C library's start-up.

#include "about/about.hpp"
#include "launch/launch_sequence.hpp"
#include "names/option_names.hpp"
#include "runtime/process.hpp"
#include "status/status.hpp"

namespace {

using Routine = void (*)();

// WriteHelp, WriteVersion or WriteStatus when the only argument is exactly their option;
// otherwise the launch, whatever the arguments.
Routine ChooseRoutine(int argumentCount, char** arguments) {
  if (argumentCount == 2) {
    const char* argument = arguments[1];
    if (names::IsArgument(argument, names::kHelpOption)) return about::WriteHelp;
    if (names::IsArgument(argument, names::kVersionOption)) return about::WriteVersion;
    if (names::IsArgument(argument, names::kStatusOption)) return status::WriteStatus;
  }
  return launch::LaunchSequence;
}

}  // namespace

int main(int argumentCount, char** arguments, char** environment) {
  runtime::ProcessEntry(argumentCount, arguments, environment,
                        ChooseRoutine(argumentCount, arguments));
}
