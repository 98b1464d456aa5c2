// The process entry: start-up, the launch sequence once, the exit sequence. Every build comes
// here: the release program from the runtime's own entry point, the hosted builds from the C
// library's start-up.

#include "launch/launch_sequence.hpp"
#include "runtime/process.hpp"

int main(int argumentCount, char** arguments, char** environment) {
  runtime::ProcessEntry(argumentCount, arguments, environment, launch::LaunchSequence);
}
