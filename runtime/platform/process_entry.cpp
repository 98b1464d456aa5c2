// ProcessEntry: keeps the start values, runs StartUp, runs the routine, then ExitSequence. The
// routine runs at the end of the frame chain: ProcessEntry never returns, and the return address
// in its own frame record is made 0 before the call, where every backtrace ends (the report's last
// frame is the return into ProcessEntry).

#include <cstdint>

#include "runtime/platform/frame_record.hpp"
#include "runtime/process.hpp"

namespace runtime {

// Left out of AddressSanitizer's checks, as the frame walk is: it writes into a frame record.
__attribute__((no_sanitize("address"))) void ProcessEntry(int argumentCount, char** arguments,
                                                          char** environment, void (*routine)()) {
  StartValues = {argumentCount, arguments, environment};
  StartUp();
  platform::ReturnAddressWord(platform::FrameOf(__builtin_frame_address(0)), platform::CodeHere()) =
      0;
  routine();
  ExitSequence();
}

}  // namespace runtime
