// The process entry: start-up, the chosen routine once (the launch sequence, unless the only
// argument asks for the help or version text), the exit sequence. Every build comes here: the
// release program from the runtime's own entry point, the hosted builds from the C library's
// start-up.

#include "launch/command_line.hpp"
#include "runtime/process.hpp"

int main(int argumentCount, char** arguments, char** environment) {
  runtime::ProcessEntry(argumentCount, arguments, environment,
                        launch::ChooseRoutine(argumentCount, arguments));
}
