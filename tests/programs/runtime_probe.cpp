// A small program on the runtime, run as a child by the report tests.

#include "runtime/process.hpp"

namespace {
void Scenario() {}
}  // namespace

int main(int argumentCount, char** arguments, char** environment) {
  runtime::ProcessEntry(argumentCount, arguments, environment, Scenario);
}
