// A small program on the runtime, run as a child by the report tests. argv[1] names the
// scenario; main picks its routine and hands it to ProcessEntry, so that each scenario routine is
// the outermost one and its frame is the last of every backtrace. Everything goes through the
// runtime: no stdio, no heap of its own.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>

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

// Labels on the faulting instructions, so that the report's address can be compared with them.
extern "C" const char ProbeFaultingStore[];
extern "C" const char ProbeFaultingDivision[];
extern "C" const char ProbeFaultingWait[];
extern "C" const char ProbeFaultingLoad[];
extern "C" const char ProbeUndefinedInstruction[];

#if defined(__i386__)
// Where _start found the auxiliary vector, and the kernel's system-call entry that it took from
// there (or null).
extern "C" void* AuxiliaryVector;
extern "C" void* SystemCallEntry;
#endif

namespace {

using runtime::StandardOutput;

runtime::TextFile MissingFile;
runtime::TextFile MarkerFile;
volatile std::uint32_t Spins;

// Not inlined into the routines that hold blocks: their locals would then be said to be
// clobbered by a resume.
[[gnu::noinline]] void WriteLine(std::string_view text) {
  IoChecked(runtime::WriteText(StandardOutput, text, 0));
  IoChecked(runtime::WriteLineEnd(StandardOutput));
}

[[gnu::noinline]] void WriteNumberLine(std::string_view text, std::int32_t value) {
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

// x86 and x86-64: the scenarios of x87 exceptions, integer division, the direction flag and the
// vector registers exist only there.
#if defined(__x86_64__) || defined(__i386__)
#define PROBE_X86 1
#else
#define PROBE_X86 0
#endif

// A scenario that cannot happen on this processor says why, and the test that runs it skips.
[[maybe_unused]] void NotOnThisProcessor(std::string_view why) {
  IoChecked(runtime::WriteText(StandardOutput, "not on this processor: ", 0));
  WriteLine(why);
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
#if PROBE_X86
      "movl $1, (%0)"
#elif defined(__aarch64__)
      "str wzr, [%0]"
#elif defined(__riscv)
      "sw zero, 0(%0)"
#endif
      :
      : "r"(address)
      : "memory");
}

#if PROBE_X86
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
#endif

constexpr long kPageSize = 4096;  // on x86 and x86-64 alike

// mmap of a whole shared, read-only page of a file, made directly: the probe has no C library
// in the release build. Nothing on failure.
void* MapPage(int handle) {
  long result;
#if defined(__x86_64__)
  register long flags __asm__("r10") = MAP_SHARED;
  register long file __asm__("r8") = handle;
  register long offset __asm__("r9") = 0;
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(SYS_mmap), "D"(0), "S"(kPageSize), "d"(PROT_READ), "r"(flags), "r"(file),
                     "r"(offset)
                   : "rcx", "r11", "memory");
#elif defined(__i386__)
  // The old mmap call of i386 takes its six arguments from memory.
  const long arguments[6] = {0, kPageSize, PROT_READ, MAP_SHARED, handle, 0};
  __asm__ volatile("int $0x80" : "=a"(result) : "a"(SYS_mmap), "b"(arguments) : "memory");
#elif defined(__aarch64__)
  register long number __asm__("x8") = SYS_mmap;
  register long first __asm__("x0") = 0;
  register long length __asm__("x1") = kPageSize;
  register long protection __asm__("x2") = PROT_READ;
  register long flags __asm__("x3") = MAP_SHARED;
  register long file __asm__("x4") = handle;
  register long offset __asm__("x5") = 0;
  __asm__ volatile("svc #0"
                   : "+r"(first)
                   : "r"(number), "r"(length), "r"(protection), "r"(flags), "r"(file), "r"(offset)
                   : "memory");
  result = first;
#elif defined(__riscv)
  register long number __asm__("a7") = SYS_mmap;
  register long first __asm__("a0") = 0;
  register long length __asm__("a1") = kPageSize;
  register long protection __asm__("a2") = PROT_READ;
  register long flags __asm__("a3") = MAP_SHARED;
  register long file __asm__("a4") = handle;
  register long offset __asm__("a5") = 0;
  __asm__ volatile("ecall"
                   : "+r"(first)
                   : "r"(number), "r"(length), "r"(protection), "r"(flags), "r"(file), "r"(offset)
                   : "memory");
  result = first;
#endif
  return result < 0 && result > -4096 ? nullptr : reinterpret_cast<void*>(result);
}

// Maps a page of a file, shrinks the file to nothing and reads the page: the page has no file
// behind it any more.
[[gnu::noipa]] void ReadPastTheEndOfShrunkFile() {
  const long handle = runtime::os::Open("shrinking.dat", O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (handle < 0 || runtime::os::Ftruncate(static_cast<int>(handle), kPageSize) != 0)
    FailWithCode(1);
  void* const mapped = MapPage(static_cast<int>(handle));
  if (mapped == nullptr || runtime::os::Ftruncate(static_cast<int>(handle), 0) != 0)
    FailWithCode(1);
  std::uint32_t byte;
  __asm__ volatile(
      ".globl ProbeFaultingLoad\n"
      "ProbeFaultingLoad:\n\t"
#if PROBE_X86
      "movzbl (%1), %0"
#elif defined(__aarch64__)
      "ldrb %w0, [%1]"
#elif defined(__riscv)
      "lbu %0, 0(%1)"
#endif
      : "=r"(byte)
      : "r"(mapped)
      : "memory");
  Spins = byte;
}

constexpr std::string_view kNoFloatingPointTraps =
    "floating-point exceptions do not trap on this processor";

[[gnu::noipa]] void ExecuteUndefinedInstruction() {
  volatile std::int32_t framed = 0;  // a frame of its own, as the other faulting routines have
  framed = framed + 1;
  __asm__ volatile(
      ".globl ProbeUndefinedInstruction\n"
      "ProbeUndefinedInstruction:\n\t"
#if PROBE_X86
      "ud2"
#elif defined(__aarch64__)
      "udf #0"
#elif defined(__riscv)
      "unimp"
#endif
  );
}

#if PROBE_X86
void RaiseFloatingPointOverflow() {
  ScaleOutOfRange(kOverflowUnmasked, 20000);
}

void RaiseFloatingPointUnderflow() {
  ScaleOutOfRange(kUnderflowUnmasked, -20000);
}
#endif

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

// With the argument "caught-first", the fault is raised once inside a catch-all block before the
// scenario raises it again outside every block: the handler has to be ready for the same signal
// once more.
[[gnu::noinline]] void CatchOnceWhenAsked(void (*raise)()) {
  const char* mode = ScenarioArgument(0);
  if (mode == nullptr || std::string_view(mode) != "caught-first") return;
  CatchAllBlock {
    raise();
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("caught");
  }
  EndCatchAllBlock;
}

void FloatingPointOverflow() {
#if PROBE_X86
  CatchOnceWhenAsked(RaiseFloatingPointOverflow);
  WriteAddressLine("fault at ", ProbeFaultingWait);
  ScaleOutOfRange(kOverflowUnmasked, 20000);
  WriteLine("not reached");
#else
  NotOnThisProcessor(kNoFloatingPointTraps);
#endif
}

void FloatingPointUnderflow() {
#if PROBE_X86
  CatchOnceWhenAsked(RaiseFloatingPointUnderflow);
  WriteAddressLine("fault at ", ProbeFaultingWait);
  ScaleOutOfRange(kUnderflowUnmasked, -20000);
  WriteLine("not reached");
#else
  NotOnThisProcessor(kNoFloatingPointTraps);
#endif
}

void BusError() {
  CatchOnceWhenAsked(ReadPastTheEndOfShrunkFile);
  WriteAddressLine("fault at ", ProbeFaultingLoad);
  ReadPastTheEndOfShrunkFile();
  WriteLine("not reached");
}

void SegmentationFault() {
  CatchOnceWhenAsked(StoreThroughNull);
  WriteAddressLine("fault at ", ProbeFaultingStore);
  StoreThroughNull();
  WriteLine("not reached");
}

void DivisionByZero() {
#if PROBE_X86
  CatchOnceWhenAsked(DivideByZero);
  WriteAddressLine("fault at ", ProbeFaultingDivision);
  DivideByZero();
  WriteLine("not reached");
#else
  NotOnThisProcessor("an integer division by zero does not trap on this processor");
#endif
}

void IllegalInstruction() {
  CatchOnceWhenAsked(ExecuteUndefinedInstruction);
  WriteAddressLine("fault at ", ProbeUndefinedInstruction);
  ExecuteUndefinedInstruction();
  WriteLine("not reached");
}

#if PROBE_X86
// A waiting x87 instruction: it faults when an unmasked exception is still pending.
[[gnu::noipa]] void WaitForFloatingPoint() {
  __asm__ volatile("fld1\n\tfstp %%st(0)\n\tfwait" : : : "st", "memory");
}

// The handler clears the exception flags of a caught x87 fault in the saved state: the next x87
// instruction goes on without raising it again.
void FloatingPointAfterCaughtFault() {
  CatchAllBlock {
    RaiseFloatingPointOverflow();
    WriteLine("not reached");
  }
  OnFailure {
    WriteLine("caught");
  }
  EndCatchAllBlock;
  WaitForFloatingPoint();
  WriteLine("no second fault");
}
#else
void FloatingPointAfterCaughtFault() {
  NotOnThisProcessor(kNoFloatingPointTraps);
}
#endif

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
  InnerFailure = failure == "fault" ? StoreThroughNull : FailWithFive;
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
  WriteAddressLine("fault at ", ProbeFaultingStore);
  std::uintptr_t seen[runtime::platform::kMaxPreservedWords];
  CallWithPreservedWordsFilled(StoreThroughNull, kOuterFill, seen, words * sizeof(std::uintptr_t));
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
  const auto* record =
      runtime::platform::RecordOf(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  const_cast<volatile runtime::platform::FrameRecord*>(record)->callerFrame =
      ~std::uintptr_t{0xFFF};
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
  StoreThroughNull();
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

#if PROBE_X86
[[gnu::noipa]] void StoreThroughNullWithDirectionFlagSet() {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile("std\n\tmovl $1, (%0)" : : "r"(address) : "memory");
}

std::int32_t DirectionFlag() {
  unsigned long flags;
  __asm__ volatile("pushf\n\tpop %0" : "=r"(flags));
  return static_cast<std::int32_t>((flags >> 10) & 1);
}

// The handler of a caught fault runs with the direction flag clear, as the ABI wants at every
// call, whatever the faulting routine had set.
void DirectionFlagAtFault() {
  CatchAllBlock {
    StoreThroughNullWithDirectionFlagSet();
  }
  OnFailure {
    const std::int32_t flag = DirectionFlag();
    WriteNumberLine("direction flag ", flag);
  }
  EndCatchAllBlock;
}
#else
void DirectionFlagAtFault() {
  NotOnThisProcessor("there is no direction flag on this processor");
}
#endif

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

#if PROBE_X86
// The last vector register of the processor mode, and the name of its stack pointer.
#if defined(__x86_64__)
#define PROBE_VECTOR_REGISTER "%%zmm31"
#define STACK_POINTER "rsp"
#else
#define PROBE_VECTOR_REGISTER "%%zmm7"
#define STACK_POINTER "esp"
#endif

// Whether the processor and the kernel give the program the AVX-512 registers.
bool HasVectorRegisters() {
  unsigned eax = 7, ebx = 0, ecx = 0, edx = 0;
  __asm__("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
  if ((ebx & (1u << 16)) == 0) return false;
  eax = 1;
  ecx = 0;
  __asm__("cpuid" : "+a"(eax), "=b"(ebx), "+c"(ecx), "=d"(edx));
  if ((ecx & (1u << 27)) == 0) return false;  // OSXSAVE
  unsigned low, high;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 0xE6) == 0xE6;  // SSE, AVX and the three AVX-512 states
}

// Fills the vector register with ones, moves the stack pointer down by offset bytes and faults
// there.
[[gnu::noipa]] void FaultWithVectorRegisterSet(std::uintptr_t offset) {
  int* volatile target = nullptr;
  int* const address = target;
  __asm__ volatile("vpternlogd $0xFF, " PROBE_VECTOR_REGISTER ", " PROBE_VECTOR_REGISTER
                   ", " PROBE_VECTOR_REGISTER
                   "\n\t"
                   "sub %0, %%" STACK_POINTER
                   "\n\t"
                   "movl $1, (%1)"
                   :
                   : "r"(offset), "r"(address)
                   : "memory");
}

bool VectorRegisterStillSet() {
  alignas(64) unsigned char bytes[64];
  __asm__ volatile("vmovdqu64 " PROBE_VECTOR_REGISTER ", %0" : "=m"(bytes));
  for (unsigned char byte : bytes) {
    if (byte != 0xFF) return false;
  }
  return true;
}

// The kernel saves the vector registers right below the interrupted stack; a fault handler that
// wrote there would change them. Faults at 16 stack offsets cover every place of that save area
// relative to a 64-byte boundary.
void VectorRegisterAcrossFaults() {
  if (!HasVectorRegisters()) {
    WriteLine("no vector registers");
    return;
  }
  volatile std::int32_t changed = 0;
  for (std::int32_t step = 0; step < 16; ++step) {
    CatchAllBlock {
      FaultWithVectorRegisterSet(static_cast<std::uintptr_t>(step) * sizeof(std::uintptr_t));
    }
    OnFailure {
      if (!VectorRegisterStillSet()) changed = changed + 1;
    }
    EndCatchAllBlock;
  }
  WriteNumberLine("vector register changed at offsets: ", changed);
}
#else
void VectorRegisterAcrossFaults() {
  NotOnThisProcessor("the AVX-512 registers of this scenario exist only on x86");
}
#endif

#if defined(__i386__)
constexpr std::uintptr_t kSystemCallEntryType = 32;  // AT_SYSINFO

// Whether _start found the auxiliary vector right behind the environment's null, and took the
// kernel's system-call entry from it when the kernel (or the emulator) offers one.
void ReportAuxiliaryVector(char** environment) {
  char** end = environment;
  while (*end != nullptr) ++end;
  auto* const auxiliary = reinterpret_cast<std::uintptr_t*>(end + 1);
  WriteLine(AuxiliaryVector == auxiliary ? "auxiliary vector found" : "auxiliary vector missed");
  std::uintptr_t offered = 0;
  for (const std::uintptr_t* pair = auxiliary; pair[0] != 0; pair += 2) {
    if (pair[0] == kSystemCallEntryType) offered = pair[1];
  }
  if (offered == 0) {
    WriteLine("system-call entry not offered");
  } else {
    WriteLine(reinterpret_cast<std::uintptr_t>(SystemCallEntry) == offered
                  ? "system-call entry found"
                  : "system-call entry missed");
  }
}
#endif

// The start values as the entry point took them from the initial stack: the arguments after the
// program name and every environment entry. On i386, also whether _start found the kernel's
// system-call entry in the auxiliary vector behind the environment.
void StartValuesSeen() {
  const runtime::StartValuesRecord& start = runtime::StartValues;
  WriteNumberLine("argument count ", static_cast<std::int32_t>(start.argumentCount));
  for (long at = 1; at < start.argumentCount; ++at) WriteLine(start.arguments[at]);
  std::int32_t entries = 0;
  for (char** entry = start.environment; *entry != nullptr; ++entry) entries = entries + 1;
  WriteNumberLine("environment count ", entries);
  for (char** entry = start.environment; *entry != nullptr; ++entry) WriteLine(*entry);
#if defined(__i386__)
  ReportAuxiliaryVector(start.environment);
#endif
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
  WriteLine("memory routines checked");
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
    {"failures-filling-the-pool", FailuresFillingThePool},
    {"failures-beyond-the-pool", FailuresBeyondThePool},
    {"fault-while-ending", FaultWhileEnding},
    {"direction-flag-at-fault", DirectionFlagAtFault},
    {"backtrace-after-cleanup", BacktraceAfterCleanup},
    {"vector-register-across-faults", VectorRegisterAcrossFaults},
    {"start-values", StartValuesSeen},
    {"illegal-instruction", IllegalInstruction},
    {"floating-point-after-caught-fault", FloatingPointAfterCaughtFault},
    {"preserved-words", PreservedWords},
    {"fault-at-stack-offset", FaultAtStackOffset},
    {"memory-routines", MemoryRoutines},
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
