#include "runtime/process.hpp"

#include <initializer_list>

#include "runtime/error_report.hpp"
#include "runtime/failure.hpp"
#include "runtime/fault_handler.hpp"
#include "runtime/io_result.hpp"
#include "runtime/platform/frame_record.hpp"
#include "runtime/standard_files.hpp"
#include "runtime/system_calls.hpp"

namespace runtime {

StartValuesRecord StartValues;
std::int32_t ExitStatus = 0;

namespace {

// Set when the exit sequence starts: the process is ending.
bool Ending = false;

}  // namespace

// The routine runs at the end of the frame chain: ProcessEntry never returns, and the return
// address in its own frame record is made 0 before the call, where every backtrace ends (the
// report's last frame is the return into ProcessEntry). Left out of AddressSanitizer's checks, as
// the frame walk is: it writes into a frame record.
__attribute__((no_sanitize("address"))) void ProcessEntry(int argumentCount, char** arguments,
                                                          char** environment, void (*routine)()) {
  StartValues = {argumentCount, arguments, environment};
  StartUp();
  platform::ReturnAddressWord(platform::FrameOf(__builtin_frame_address(0)), platform::CodeHere()) =
      0;
  routine();
  ExitSequence();
}

void StartUp() {
  InstallFaultHandlers();
  // The floating-point unit keeps the settings the process starts with. The only memory the
  // runtime takes, a raised failure, comes from a fixed pool that emptying the failure stacks
  // fills.
  ResetFailureStacks();
  OccupyClosedStandardHandles();
  SetUpStandardFiles();
  IoResultCode = 0;
}

void StopProcess(std::int32_t code) {
  ExitStatus = code;
  ExitSequence();
}

void ExitSequence() {
  // A failure or fault while the process ends does not go back into a cleanup or handler, and
  // does not start the ending over: it ends the process at once with its own status.
  if (Ending) os::ExitGroup(ExitStatus);
  Ending = true;
  ForgetProtectedBlocks();
  if (LastRunTimeError.Location != 0) WriteRunTimeErrorReport(ReportOutput);
  for (TextFile* file : {&StandardOutput, &ErrorOutput, &ReportOutput, &DiagnosticOutput}) {
    if (file->mode == FileMode::Output) Flush(*file);
  }
  // Output lost at the end is no normal end: a failed write-out turns status 0 into its code.
  // Nothing is reported, since the report would go to the output that failed.
  if (ExitStatus == 0 && IoResultCode != 0) ExitStatus = IoResultCode;
  os::ExitGroup(ExitStatus);
}

}  // namespace runtime
