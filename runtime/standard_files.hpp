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

void SetUpStandardFiles();

}  // namespace runtime
