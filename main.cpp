// The process entry: start-up, the launch sequence once, the exit sequence.

#include "launch/launch_sequence.hpp"
#include "runtime/process.hpp"

int main(int argumentCount, char** arguments, char** environment) {
  runtime::ProcessEntry(argumentCount, arguments, environment, launch::LaunchSequence);
}
