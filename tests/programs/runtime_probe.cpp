// A small program on the runtime, run as a child by the report tests. argv[1] names the
// scenario; main picks its routine and hands it to ProcessEntry, so that each scenario routine is
// the outermost one and its frame is the last of every backtrace. Everything goes through the
// runtime: no stdio, no heap of its own.

#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/platform/frame_record.hpp"
#include "runtime/platform/preserved_words.hpp"
#include "runtime/process.hpp"
#include "runtime/protected_blocks.hpp"
#include "runtime/standard_files.hpp"
#include "runtime/system_calls.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number_io.hpp"
#include "status/proc_files.hpp"
#include "tests/programs/platform/probe_platform.hpp"

namespace probe {

// Not inlined into the routines that hold blocks: their locals would then be said to be
// clobbered by a resume.
[[gnu::noinline]] void WriteLine(std::string_view text) {
  IoChecked(runtime::WriteText(runtime::StandardOutput, text, 0));
  IoChecked(runtime::WriteLineEnd(runtime::StandardOutput));
}

[[gnu::noinline]] void WriteNumberLine(std::string_view text, std::int32_t value) {
  IoChecked(runtime::WriteText(runtime::StandardOutput, text, 0));
  IoChecked(runtime::WriteWholeNumber(runtime::StandardOutput, value, 0));
  IoChecked(runtime::WriteLineEnd(runtime::StandardOutput));
}

void WriteAddressLine(std::string_view text, const void* address) {
  WriteNumberLine(text, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(address)));
}

void NotOnThisProcessor(std::string_view why) {
  IoChecked(runtime::WriteText(runtime::StandardOutput, "not on this processor: ", 0));
  WriteLine(why);
}

}  // namespace probe

namespace {

using probe::WriteAddressLine;
using probe::WriteLine;
using probe::WriteNumberLine;
using runtime::StandardOutput;

runtime::TextFile MissingFile;
runtime::TextFile MarkerFile;
volatile std::uint32_t Spins;

// Inlined, so that the failure is detected in the frame of the routine that uses them.
[[gnu::always_inline]] inline void FailToOpenMissingFile() {
  runtime::Bind(MissingFile, "missing.dat");
  IoChecked(runtime::OpenForReading(MissingFile));
}

[[gnu::always_inline]] inline void FailWithCode(std::uint16_t code) {
  runtime::IoResultCode = code;
  runtime::CheckIoResult();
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

// Routines whose last instruction is a call that does not return, so that the return address lies
// past the routine (in its padding, or on the first byte of the next one): the report still names
// each call's own line in its routine.
[[noreturn, gnu::noinline]] void StopAtTheEndTwoLevelsDown() {
  runtime::StopOnRunTimeError(7);
}

[[noreturn, gnu::noinline]] void StopAtTheEndOneLevelDown() {
  StopAtTheEndTwoLevelsDown();
}

void StopAtTheEnd() {
  WriteLine("first line");
  StopAtTheEndOneLevelDown();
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

// The whole first page of a file on every processor here, whatever its page size: mmap rounds the
// length up to whole pages.
constexpr long kPageSize = 4096;

// Maps a page of a file, then shrinks the file to nothing: the page has no file behind it any
// more, and reading it faults.
const void* PageOfShrunkFile() {
  const long handle = runtime::os::Open("shrinking.dat", O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (handle < 0 || runtime::os::Ftruncate(static_cast<int>(handle), kPageSize) != 0)
    FailWithCode(1);
  const long mapped = probe::MapSharedForReading(static_cast<int>(handle), kPageSize);
  if ((mapped < 0 && mapped > -4096) || runtime::os::Ftruncate(static_cast<int>(handle), 0) != 0)
    FailWithCode(1);
  return reinterpret_cast<const void*>(mapped);
}

void ReadPastTheEndOfShrunkFile() {
  Spins = probe::LoadByte(PageOfShrunkFile());
}

// The scenario's own arguments, after its name; nullptr past the last.
const char* ScenarioArgument(long index) {
  const runtime::StartValuesRecord& start = runtime::StartValues;
  return index + 2 < start.argumentCount ? start.arguments[index + 2] : nullptr;
}

std::uintptr_t ScenarioNumber(long index) {
  std::uintptr_t value = 0;
  for (const char* digit = ScenarioArgument(index); digit != nullptr && *digit != 0; ++digit) {
    value = value * 10 + static_cast<std::uintptr_t>(*digit - '0');
  }
  return value;
}

// The saved frame link points above every mapping: reading the next frame faults.
[[gnu::noinline]] void BrokenFrameChain() {
  runtime::platform::CallerFrameWord(runtime::platform::FrameOf(__builtin_frame_address(0)),
                                     runtime::platform::CodeHere()) = ~std::uintptr_t{0xFFF};
  FailWithCode(42);
}

// With the argument "caught-first", the fault is raised once inside a catch-all block before the
// scenario raises it again outside every block: the handler has to be ready for the same signal
// once more. With "walk-fault-first", a failure is caught there whose backtrace walk faults (a
// segmentation fault, left through a resume rather than the signal's return): the signal must not
// stay blocked after it.
[[gnu::noinline]] void CatchOnce(void (*raise)()) {
  CatchAllBlock {
    raise();
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("caught");
  }
  EndCatchAllBlock;
}

void CatchOnceWhenAsked(void (*raise)()) {
  const char* mode = ScenarioArgument(0);
  if (mode == nullptr) return;
  if (std::string_view(mode) == "caught-first") CatchOnce(raise);
  if (std::string_view(mode) == "walk-fault-first") CatchOnce(BrokenFrameChain);
}

// Writes where the fault will strike, after raising it once in a catch-all block when asked;
// false, after saying why, where the processor cannot raise it. The scenario raises it then
// itself, so that the faulting routine returns into the scenario.
bool ReadyToRaise(const probe::Fault& fault) {
  if (fault.raise == nullptr) {
    probe::NotOnThisProcessor(fault.whyNot);
    return false;
  }
  CatchOnceWhenAsked(fault.raise);
  WriteAddressLine("fault at ", fault.at);
  return true;
}

void SegmentationFault() {
  if (!ReadyToRaise(probe::kStoreThroughNull)) return;
  probe::kStoreThroughNull.raise();
  WriteLine("not reached");
}

void DivisionByZero() {
  if (!ReadyToRaise(probe::kDivisionByZero)) return;
  probe::kDivisionByZero.raise();
  WriteLine("not reached");
}

void FloatingPointOverflow() {
  if (!ReadyToRaise(probe::kFloatingPointOverflow)) return;
  probe::kFloatingPointOverflow.raise();
  WriteLine("not reached");
}

void FloatingPointUnderflow() {
  if (!ReadyToRaise(probe::kFloatingPointUnderflow)) return;
  probe::kFloatingPointUnderflow.raise();
  WriteLine("not reached");
}

void IllegalInstruction() {
  if (!ReadyToRaise(probe::kUndefinedInstruction)) return;
  probe::kUndefinedInstruction.raise();
  WriteLine("not reached");
}

void BusError() {
  CatchOnceWhenAsked(ReadPastTheEndOfShrunkFile);
  WriteAddressLine("fault at ", probe::ProbeFaultingLoad);
  Spins = probe::LoadByte(PageOfShrunkFile());
  WriteLine("not reached");
}

// --- Preserved registers and the stack pointer -------------------------------------------------

// The patterns of the preserved words (preserved_words.hpp): low byte 0, outside every mapping.
constexpr auto kOuterFill = static_cast<std::uintptr_t>(0x5A5A5A5A5A5A5A00ull);
constexpr auto kInnerFill = static_cast<std::uintptr_t>(0xA5A5A5A5A5A5A500ull);

void FailWithFive() {
  FailWithCode(5);
}

// What fails inside the protected blocks of the scenario: a run-time error or a fault.
void (*InnerFailure)() = FailWithFive;

// Fails with every preserved register holding another pattern: the failure leaves routines that
// changed them, and only the resume of the block that catches it can bring the values back.
[[gnu::noinline]] void FailWithOtherWords() {
  std::uintptr_t seen[runtime::platform::kMaxPreservedWords];
  CallWithPreservedWordsFilled(InnerFailure, kInnerFill, seen, 0);
  WriteLine("not reached");
}

// The routines that hold the blocks are built without optimisation: then they keep nothing in a
// preserved register of their own, and so do not put back from their own frame what the resume
// should have restored.
[[gnu::noinline, gnu::optimize("O0")]] void FailureCaughtByCatchAll() {
  CatchAllBlock {
    FailWithOtherWords();
  }
  OnFailure {
    Spins = Spins + 1;
  }
  EndCatchAllBlock;
}

[[gnu::noinline, gnu::optimize("O0")]] void FailureThroughCleanup() {
  for (;;) {
    CleanupBlock {
      FailWithOtherWords();
    }
    WithCleanup {
      Spins = Spins + 1;
    }
    EndCleanupBlock;
  }
}

[[gnu::noinline, gnu::optimize("O0")]] void FailureThroughCleanupCaught() {
  CatchAllBlock {
    FailureThroughCleanup();
  }
  OnFailure {
    Spins = Spins + 1;
  }
  EndCatchAllBlock;
}

// Arguments: "catch-all" or "cleanup" (the failure passes a cleanup block on its way to the
// catch-all block), then "failure" or "fault". Writes the number of preserved words and each word
// that the routine holding the blocks did not get back as it was.
void PreservedWords() {
  const std::string_view block = ScenarioArgument(0) ? ScenarioArgument(0) : "";
  const std::string_view failure = ScenarioArgument(1) ? ScenarioArgument(1) : "";
  InnerFailure = failure == "fault" ? probe::kStoreThroughNull.raise : FailWithFive;
  std::uintptr_t seen[runtime::platform::kMaxPreservedWords];
  const std::size_t count = CallWithPreservedWordsFilled(
      block == "cleanup" ? FailureThroughCleanupCaught : FailureCaughtByCatchAll, kOuterFill, seen,
      0);
  WriteNumberLine("preserved words ", static_cast<std::int32_t>(count));
  for (std::size_t at = 0; at < count; ++at) {
    if (seen[at] != kOuterFill + runtime::platform::kPreservedWordStep * at)
      WriteNumberLine("changed word ", static_cast<std::int32_t>(at));
  }
}

// An unhandled fault with the stack pointer moved down by the argument's number of words: the
// fault entry has to align the stack itself before the report and the exit run. The line before
// the fault is still in the buffer of standard output (not a terminal) when it strikes.
void FaultAtStackOffset() {
  const std::uintptr_t words = ScenarioNumber(0);
  WriteLine("before the fault");
  WriteAddressLine("fault at ", probe::kStoreThroughNull.at);
  std::uintptr_t seen[runtime::platform::kMaxPreservedWords];
  CallWithPreservedWordsFilled(probe::kStoreThroughNull.raise, kOuterFill, seen,
                               words * sizeof(std::uintptr_t));
  WriteLine("not reached");
}

void CaughtFault() {
  CatchAllBlock {
    probe::kStoreThroughNull.raise();
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("handler");
  }
  EndCatchAllBlock;
  WriteLine("after the block");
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
  // One call, made last: a test that waits for "armed" to go knows that the loop has begun.
  runtime::os::Unlink("armed");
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

// Each level's handler raises the next failure while its own is still pending, so that depth
// failures are pending at once at the innermost level.
[[gnu::noinline]] void FailInHandlers(std::int32_t depth) {
  CatchAllBlock {
    FailWithCode(9);
  }
  OnFailure {
    if (depth > 1) FailInHandlers(depth - 1);
  }
  EndCatchAllBlock;
}

void FailuresFillingThePool() {
  FailInHandlers(runtime::kFailurePoolSize);
  WriteLine("all handled");
}

void FailuresBeyondThePool() {
  FailInHandlers(runtime::kFailurePoolSize + 1);
  WriteLine("all handled");
}

void CreateMarker(const char* name) {
  runtime::Bind(MarkerFile, name);
  IoChecked(runtime::OpenForWriting(MarkerFile));
  IoChecked(runtime::Close(MarkerFile));
}

void FaultingTransfer(runtime::TextFile&) {
  probe::kStoreThroughNull.raise();
}

// The process stops inside a cleanup block, and writing out standard output at exit faults: the
// cleanup must not run then.
void FaultWhileEnding() {
  for (;;) {
    CleanupBlock {
      WriteLine("guarded");
      StandardOutput.onTransfer = FaultingTransfer;
      runtime::StopOnRunTimeError(5);
    }
    WithCleanup {
      CreateMarker("cleanup-ran");
    }
    EndCleanupBlock;
  }
}

[[gnu::noinline]] void FailTwoLevelsDown() {
  FailWithCode(4);
  Spins = Spins + 1;  // work after the check: no tail call
}

[[gnu::noinline]] void FailOneLevelDown() {
  FailTwoLevelsDown();
  Spins = Spins + 1;
}

// Zeroes the stack below its caller, where the frames of the failed routines were.
[[gnu::noinline]] void ClobberStackBelow() {
  volatile std::uintptr_t words[256];
  for (auto& word : words) word = 0;
}

// The failure passes through a cleanup whose calls reuse the frames of the routines that
// failed; the report still names those routines.
void BacktraceAfterCleanup() {
  for (;;) {
    CleanupBlock {
      FailOneLevelDown();
    }
    WithCleanup {
      ClobberStackBelow();
      WriteLine("cleanup");
    }
    EndCleanupBlock;
  }
}

// The start values as the entry point took them from the initial stack: the arguments after the
// program name and every environment entry, then what the processor's entry point took beyond
// them.
void StartValuesSeen() {
  const runtime::StartValuesRecord& start = runtime::StartValues;
  WriteNumberLine("argument count ", static_cast<std::int32_t>(start.argumentCount));
  for (long at = 1; at < start.argumentCount; ++at) WriteLine(start.arguments[at]);
  std::int32_t entries = 0;
  for (char** entry = start.environment; *entry != nullptr; ++entry) entries = entries + 1;
  WriteNumberLine("environment count ", entries);
  for (char** entry = start.environment; *entry != nullptr; ++entry) WriteLine(*entry);
  probe::ProcessorStartValues(start.environment);
}

// The memory routines that compiled code calls (memory.S of each processor, when there is no C
// library), through pointers, so that the compiler cannot put its own code in their place.
void* (*volatile SetBytes)(void*, int, std::size_t) = std::memset;
void* (*volatile CopyBytes)(void*, const void*, std::size_t) = std::memcpy;
void* (*volatile MoveBytes)(void*, const void*, std::size_t) = std::memmove;
int (*volatile CompareBytes)(const void*, const void*, std::size_t) = std::memcmp;
std::size_t (*volatile TextLength)(const char*) = std::strlen;

void Check(bool holds, std::string_view what) {
  if (!holds) WriteLine(what);
}

// Writes each result that is wrong, then "memory routines checked".
void MemoryRoutines() {
  char bytes[16] = "abcdefghijklmno";
  Check(SetBytes(bytes + 1, 'x', 3) == bytes + 1, "memset result");
  Check(std::string_view(bytes, 6) == "axxxef", "memset bytes");
  Check(CopyBytes(bytes, "0123", 3) == bytes, "memcpy result");
  Check(std::string_view(bytes, 6) == "012xef", "memcpy bytes");
  Check(MoveBytes(bytes + 2, bytes, 4) == bytes + 2, "memmove result");
  Check(std::string_view(bytes, 8) == "01012xgh", "memmove to a higher overlapping place");
  Check(MoveBytes(bytes, bytes + 3, 5) == bytes, "memmove result");
  Check(std::string_view(bytes, 8) == "12xghxgh", "memmove to a lower overlapping place");
  const unsigned char low[] = {1, 2, 3, 0x01};
  const unsigned char high[] = {1, 2, 3, 0x80};
  Check(CompareBytes(low, high, 3) == 0, "memcmp of equal bytes");
  Check(CompareBytes(low, high, 4) < 0, "memcmp of a lower byte");
  Check(CompareBytes(high, low, 4) > 0, "memcmp of a higher byte (unsigned)");
  Check(TextLength("") == 0 && TextLength("abc") == 3, "strlen");
  // Copies of whole words and their tails, at every alignment of source and target, and a move to
  // a lower place that overlaps by less than a word: every byte lands, none beside.
  char source[48];
  for (std::size_t at = 0; at < sizeof source; ++at) source[at] = static_cast<char>('A' + at);
  for (std::size_t shift = 0; shift < 8; ++shift) {
    for (std::size_t count : {7, 8, 9, 17, 40}) {
      char target[48];
      SetBytes(target, '.', sizeof target);
      CopyBytes(target + shift, source + 7 - shift, count);
      bool whole = true;
      for (std::size_t at = 0; at < sizeof target; ++at) {
        const bool inside = at >= shift && at < shift + count;
        whole &= target[at] == (inside ? source[at + 7 - 2 * shift] : '.');
      }
      Check(whole, "memcpy of words at an alignment");
    }
  }
  for (std::size_t distance = 1; distance < 10; ++distance) {
    char bytes48[48];
    CopyBytes(bytes48, source, sizeof bytes48);
    MoveBytes(bytes48, bytes48 + distance, 32);
    Check(std::string_view(bytes48, 32) == std::string_view(source + distance, 32) &&
              std::string_view(bytes48 + 32, 16) == std::string_view(source + 32, 16),
          "memmove to a lower place overlapping by less than a word");
  }
  WriteLine("memory routines checked");
}

// Every error of the translation table, by name: the number the system-call wrappers give for
// this processor's own number, and the code of a failure with it; then what real failing calls
// give, an open of the link loop that the argument names and of a name too long.
void ErrorCodes() {
  for (const runtime::ErrorNumberPair& error : runtime::kLinuxErrorNumbers) {
    const long number = -runtime::os::FromKernel(-long{error.native});
    IoChecked(runtime::WriteText(StandardOutput, error.name, 0));
    IoChecked(runtime::WriteText(StandardOutput, " ", 0));
    IoChecked(runtime::WriteWholeNumber(StandardOutput, static_cast<std::int32_t>(number), 0));
    WriteNumberLine(" ", runtime::MapOsError(static_cast<int>(number)));
  }
  const char* loop = ScenarioArgument(0);
  if (loop == nullptr) return;
  WriteNumberLine("open of a link loop: ",
                  static_cast<std::int32_t>(runtime::os::Open(loop, O_RDONLY, 0)));
  char tooLong[300];
  std::memset(tooLong, 'n', sizeof tooLong - 1);
  tooLong[sizeof tooLong - 1] = 0;
  WriteNumberLine("open of a name too long: ",
                  static_cast<std::int32_t>(runtime::os::Open(tooLong, O_RDONLY, 0)));
}

// The --status reader of /proc records, on this processor: read counts past 2^31 (a holder's
// within a day) kept whole, numbers too large for 64 bits refused. Writes each result that is
// wrong, then "record numbers checked".
void RecordNumbers() {
  using status::NumberField;
  Check(NumberField("rchar: 12\nsyscr: 3000000000\n", "syscr:") == 3000000000,
        "a read count past 2^31");
  Check(NumberField("syscr: 9223372036854775807\n", "syscr:") == INT64_MAX, "the largest count");
  Check(NumberField("syscr: 9223372036854775808\n", "syscr:") == -1, "a count past 64 bits");
  Check(NumberField("Name:\tx\nThreads:\t2\n", "Threads:") == 2, "a field after a tab");
  Check(NumberField("xsyscr: 5\n", "syscr:") == -1, "a name inside another");
  Check(NumberField("syscr: \n", "syscr:") == -1, "a field without a number");
  WriteLine("record numbers checked");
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
    {"stop-at-the-end", StopAtTheEnd},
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
    {"failures-filling-the-pool", FailuresFillingThePool},
    {"failures-beyond-the-pool", FailuresBeyondThePool},
    {"fault-while-ending", FaultWhileEnding},
    {"direction-flag-at-fault", probe::DirectionFlagAtFault},
    {"backtrace-after-cleanup", BacktraceAfterCleanup},
    {"vector-register-across-faults", probe::VectorRegisterAcrossFaults},
    {"start-values", StartValuesSeen},
    {"illegal-instruction", IllegalInstruction},
    {"floating-point-after-caught-fault", probe::FloatingPointAfterCaughtFault},
    {"preserved-words", PreservedWords},
    {"fault-at-stack-offset", FaultAtStackOffset},
    {"memory-routines", MemoryRoutines},
    {"error-codes", ErrorCodes},
    {"record-numbers", RecordNumbers},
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
