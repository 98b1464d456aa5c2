#include "launch/status.hpp"

#include "launch/status_copies.hpp"
#include "launch/status_facts.hpp"
#include "launch/status_files.hpp"
#include "launch/status_lines.hpp"
#include "launch/status_verdict.hpp"
#include "runtime/process.hpp"
#include "runtime/standard_files.hpp"

namespace launch {
namespace {

// Static, like every record of the program: nothing is allocated, and nothing needs a
// constructor at start-up.
constinit status::Facts Facts{};

}  // namespace

void WriteStatus() {
  status::LookAtLocks(Facts);
  status::FindCopies(Facts);
  status::LookAtLocks(Facts);
  status::LookAtNumberFiles(Facts);
  status::LookAtFileSystem(Facts);
  const status::Verdict verdict = status::Judge(Facts);
  status::WriteStatusLines(runtime::StandardOutput, Facts, verdict);
  if (verdict.exitStatus != 0) runtime::StopProcess(verdict.exitStatus);
}

}  // namespace launch
