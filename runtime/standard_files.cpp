#include "runtime/standard_files.hpp"

namespace runtime {

TextFile StandardInput;
TextFile StandardOutput;
TextFile ErrorOutput;
TextFile ReportOutput;
TextFile DiagnosticOutput;

void SetUpStandardFiles() {
  SetUpStandardFile(StandardInput, FileMode::Input, 0);
  SetUpStandardFile(StandardOutput, FileMode::Output, 1);
  SetUpStandardFile(ErrorOutput, FileMode::Output, 2);
  SetUpStandardFile(ReportOutput, FileMode::Output, 1);
  SetUpStandardFile(DiagnosticOutput, FileMode::Output, 2);
}

}  // namespace runtime
