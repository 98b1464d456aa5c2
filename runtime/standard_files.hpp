#pragma once

#include "runtime/text_file.hpp"

namespace runtime {

// The five standard records, set up by StartUp in this order. StandardOutput and ReportOutput
// share handle 1 but not their buffers.
extern TextFile StandardInput;     // handle 0
extern TextFile StandardOutput;    // handle 1: the progress lines
extern TextFile ErrorOutput;       // handle 2
extern TextFile ReportOutput;      // handle 1: the run-time error report
extern TextFile DiagnosticOutput;  // handle 2

// Opens "/dev/null" read-only on each of the handles 0, 1 and 2 that is closed, in ascending
// order, so that no file the program opens later lands on a standard handle. One poll call when
// all three are open.
void OccupyClosedStandardHandles();
void SetUpStandardFiles();

}  // namespace runtime
