// A small program on the runtime, run as a child by the report tests. argv[1] names the
// scenario; main picks its routine and hands it to ProcessEntry, so that each scenario routine is
// the outermost one and its frame is the last of every backtrace. Everything goes through the
// runtime: no stdio, no heap of its own.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>

#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/process.hpp"
#include "runtime/protected_blocks.hpp"
#include "runtime/standard_files.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number_io.hpp"

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeFaultingStore[];
extern "C" const char ProbeFaultingDivision[];
extern "C" const char ProbeFaultingWait[];
extern "C" const char ProbeFaultingLoad[];

namespace {

using runtime::StandardOutput;

runtime::TextFile MissingFile;
runtime::TextFile MarkerFile;
volatile std::uint32_t Spins;

void WriteLine(std::string_view text) {
  IoChecked(runtime::WriteText(StandardOutput, text, 0));
  IoChecked(runtime::WriteLineEnd(StandardOutput));
}

void WriteNumberLine(std::string_view text, std::int32_t value) {
  IoChecked(runtime::WriteText(StandardOutput, text, 0));
  IoChecked(runtime::WriteWholeNumber(StandardOutput, value, 0));
  IoChecked(runtime::WriteLineEnd(StandardOutput));
}

// Inlined, so that the failure is detected in the frame of the routine that uses them.
[[gnu::always_inline]] inline void FailToOpenMissingFile() {
  runtime::Bind(MissingFile, "missing.dat");
  IoChecked(runtime::OpenForReading(MissingFile));
}

[[gnu::always_inline]] inline void FailWithCode(std::uint16_t code) {
  runtime::IoResultCode = code;
  runtime::CheckIoResult();
}

// The addresses are those of a non-PIE program: they fit a whole number.
void WriteAddressLine(std::string_view text, const void* address) {
  WriteNumberLine(text, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(address)));
}

void Normal() {
  WriteLine("first line");
  WriteLine("second line");
}

void MissingFileOutsideBlocks() {
  WriteLine("first line");
  WriteLine("second line");
  FailToOpenMissingFile();
  WriteLine("not reached");
}

[[gnu::noinline]] void OpenMissingFileOneLevelDown() {
  FailToOpenMissingFile();
  WriteLine("not reached");
}

void MissingFileOneLevelDown() {
  WriteLine("first line");
  OpenMissingFileOneLevelDown();
  WriteLine("not reached");
}

void CodeAbove255() {
  WriteLine("first line");
  FailWithCode(300);
}

void CaughtFailure() {
  CatchAllBlock {
    FailToOpenMissingFile();
    WriteLine("not reached");
  }
  OnFailure {
    const std::int32_t seen = runtime::IoResultCode;
    WriteNumberLine("handler sees code ", seen);
  }
  EndCatchAllBlock;
  WriteNumberLine("last code ", runtime::LastRunTimeError.Code);
  WriteNumberLine("location set ", runtime::LastRunTimeError.Location != 0);
}

void FailingHandler() {
  CatchAllBlock {
    FailToOpenMissingFile();
  }
  OnFailure {
    WriteLine("handler");
    // The record is bound but was never opened.
    IoChecked(runtime::Close(MissingFile));
    WriteLine("not reached");
  }
  EndCatchAllBlock;
  WriteLine("not reached");
}

// Passes 1 and 2 complete; pass 3 leaves the loop, or fails when failOnLastPass.
// volatile: the count is read after a failure came back to the block's resume point.
void CleanupLoop(bool failOnLastPass) {
  volatile std::int32_t pass = 0;
  for (;;) {
    CleanupBlock {
      pass = pass + 1;
      WriteNumberLine("pass ", pass);
      if (pass == 3) {
        if (failOnLastPass) FailToOpenMissingFile();
        break;
      }
    }
    WithCleanup {
      WriteNumberLine("cleanup ", pass);
    }
    EndCleanupBlock;
  }
  WriteLine("after the loop");
}

void CleanupLoopLeft() {
  CleanupLoop(false);
}

void CleanupLoopFailing() {
  CleanupLoop(true);
}

void CleanupInsideCatchAll() {
  CatchAllBlock {
    for (;;) {
      CleanupBlock {
        WriteLine("guarded");
        FailToOpenMissingFile();
        WriteLine("not reached");
      }
      WithCleanup {
        WriteLine("cleanup");
      }
      EndCleanupBlock;
    }
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("handler");
  }
  EndCatchAllBlock;
  WriteLine("after the block");
}

// noipa: the labelled instruction must exist exactly once.
[[gnu::noipa]] void StoreThroughNull() {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile(
      ".globl ProbeFaultingStore\n"
      "ProbeFaultingStore:\n\t"
      "movl $1, (%0)"
      :
      : "r"(address)
      : "memory");
}

[[gnu::noipa]] void DivideByZero() {
  volatile std::int32_t zero = 0;
  std::int32_t quotient = 1;
  std::int32_t high = 0;
  const std::int32_t divisor = zero;
  __asm__ volatile(
      "cltd\n"
      ".globl ProbeFaultingDivision\n"
      "ProbeFaultingDivision:\n\t"
      "idivl %2"
      : "+a"(quotient), "+d"(high)
      : "r"(divisor));
}

// x87 control words: every exception masked but overflow, or but underflow.
constexpr std::uint16_t kOverflowUnmasked = 0x037F & ~0x08;
constexpr std::uint16_t kUnderflowUnmasked = 0x037F & ~0x10;

// Scales 1 by 2 to the power exponent in the x87 unit, beyond the range of its own format. With
// the exception unmasked the result is scaled back into range, exactly, so that no other flag
// is raised; the exception is pending until the next waiting instruction, which faults.
[[gnu::noipa]] void ScaleOutOfRange(std::uint16_t controlWord, std::int32_t exponent) {
  __asm__ volatile(
      "fldcw %0\n\t"
      "fildl %1\n\t"
      "fld1\n\t"
      "fscale\n"
      ".globl ProbeFaultingWait\n"
      "ProbeFaultingWait:\n\t"
      "fwait"
      :
      : "m"(controlWord), "m"(exponent)
      : "st", "st(1)", "memory");
}

// Maps a page of a file, shrinks the file to nothing and reads the page: the page has no file
// behind it any more.
[[gnu::noipa]] void ReadPastTheEndOfShrunkFile() {
  const long page = sysconf(_SC_PAGESIZE);
  const int handle = open("shrinking.dat", O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (handle < 0 || ftruncate(handle, page) != 0) FailWithCode(1);
  void* const mapped = mmap(nullptr, page, PROT_READ, MAP_SHARED, handle, 0);
  if (mapped == MAP_FAILED || ftruncate(handle, 0) != 0) FailWithCode(1);
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t"
      "movzbl (%1), %0"
      : "=r"(byte)
      : "r"(mapped)
      : "memory");
  Spins = byte;
}

void FloatingPointOverflow() {
  WriteAddressLine("fault at ", ProbeFaultingWait);
  ScaleOutOfRange(kOverflowUnmasked, 20000);
  WriteLine("not reached");
}

void FloatingPointUnderflow() {
  WriteAddressLine("fault at ", ProbeFaultingWait);
  ScaleOutOfRange(kUnderflowUnmasked, -20000);
  WriteLine("not reached");
}

void BusError() {
  WriteAddressLine("fault at ", ProbeFaultingLoad);
  ReadPastTheEndOfShrunkFile();
  WriteLine("not reached");
}

void SegmentationFault() {
  WriteAddressLine("fault at ", ProbeFaultingStore);
  StoreThroughNull();
  WriteLine("not reached");
}

void DivisionByZero() {
  WriteAddressLine("fault at ", ProbeFaultingDivision);
  DivideByZero();
  WriteLine("not reached");
}

void CaughtFault() {
  CatchAllBlock {
    StoreThroughNull();
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("handler");
  }
  EndCatchAllBlock;
  WriteLine("after the block");
}

// The saved frame link points above every mapping: reading the next frame faults.
[[gnu::noinline]] void BrokenFrameChain() {
  *static_cast<void* volatile*>(__builtin_frame_address(0)) =
      reinterpret_cast<void*>(std::uintptr_t{0x7ffffffff000});
  FailWithCode(42);
}

void NoFrame() {
  WriteLine("first line");
  runtime::HandleRunTimeError(7, reinterpret_cast<runtime::CodeAddress>(&NoFrame), nullptr);
}

// Ends only by a signal. The marker file says that the line is already written (or buffered).
void BusyWait() {
  WriteLine("waiting");
  runtime::Bind(MarkerFile, "spinning");
  IoChecked(runtime::OpenForWriting(MarkerFile));
  IoChecked(runtime::Close(MarkerFile));
  for (;;) Spins = Spins + 1;
}

[[gnu::noinline]] void Recurse(std::int32_t depth) {
  if (depth == 0) {
    FailWithCode(3);
    return;
  }
  Recurse(depth - 1);
  Spins = Spins + 1;  // work after the call: no tail call, no loop
}

void DeepRecursion() {
  Recurse(300);
}

void Unknown() {
  WriteLine("unknown scenario");
  FailWithCode(1);
}

struct Scenario {
  std::string_view name;
  void (*routine)();
};

constexpr Scenario kScenarios[] = {
    {"normal", Normal},
    {"missing-file", MissingFileOutsideBlocks},
    {"missing-file-one-level-down", MissingFileOneLevelDown},
    {"code-300", CodeAbove255},
    {"caught-failure", CaughtFailure},
    {"failing-handler", FailingHandler},
    {"cleanup-loop-left", CleanupLoopLeft},
    {"cleanup-loop-failing", CleanupLoopFailing},
    {"cleanup-inside-catch-all", CleanupInsideCatchAll},
    {"segmentation-fault", SegmentationFault},
    {"division-by-zero", DivisionByZero},
    {"floating-point-overflow", FloatingPointOverflow},
    {"floating-point-underflow", FloatingPointUnderflow},
    {"bus-error", BusError},
    {"caught-fault", CaughtFault},
    {"broken-frame-chain", BrokenFrameChain},
    {"no-frame", NoFrame},
    {"busy-wait", BusyWait},
    {"deep-recursion", DeepRecursion},
};

}  // namespace

int main(int argumentCount, char** arguments, char** environment) {
  void (*routine)() = Unknown;
  if (argumentCount > 1) {
    for (const Scenario& scenario : kScenarios) {
      if (scenario.name == arguments[1]) routine = scenario.routine;
    }
  }
  runtime::ProcessEntry(argumentCount, arguments, environment, routine);
}
