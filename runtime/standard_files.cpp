#include "runtime/standard_files.hpp"

#include <fcntl.h>
#include <poll.h>

#include "runtime/system_calls.hpp"

namespace runtime {

TextFile StandardInput;
TextFile StandardOutput;
TextFile ErrorOutput;
TextFile ReportOutput;
TextFile DiagnosticOutput;

void OccupyClosedStandardHandles() {
  pollfd handles[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  if (os::PollNow(handles, 3) < 0) return;
  for (const pollfd& handle : handles) {
    // Every lower handle is open by now, so the open lands on this one. Writes to it fail, as
    // they would on the closed handle.
    if (handle.revents & POLLNVAL) os::Open("/dev/null", O_RDONLY, 0);
  }
}

void SetUpStandardFiles() {
  SetUpStandardFile(StandardInput, FileMode::Input, 0);
  SetUpStandardFile(StandardOutput, FileMode::Output, 1);
  SetUpStandardFile(ErrorOutput, FileMode::Output, 2);
  SetUpStandardFile(ReportOutput, FileMode::Output, 1);
  SetUpStandardFile(DiagnosticOutput, FileMode::Output, 2);
}

}  // namespace runtime
