// A small program on the runtime, run as a child by the report tests. argv[1] names the
// scenario; main picks its routine and hands it to ProcessEntry, so that each scenario routine is
// the outermost one and its frame is the last of every backtrace. Everything goes through the
// runtime: no stdio, no heap of its own.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>

#include <cstdint>
#include <string_view>

#include "runtime/failure.hpp"
#include "runtime/io_result.hpp"
#include "runtime/platform/frame_record.hpp"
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

void FloatingPointOverflow() {
#if PROBE_X86
  WriteAddressLine("fault at ", ProbeFaultingWait);
  ScaleOutOfRange(kOverflowUnmasked, 20000);
  WriteLine("not reached");
#else
  NotOnThisProcessor(kNoFloatingPointTraps);
#endif
}

void FloatingPointUnderflow() {
#if PROBE_X86
  WriteAddressLine("fault at ", ProbeFaultingWait);
  ScaleOutOfRange(kUnderflowUnmasked, -20000);
  WriteLine("not reached");
#else
  NotOnThisProcessor(kNoFloatingPointTraps);
#endif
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
#if PROBE_X86
  WriteAddressLine("fault at ", ProbeFaultingDivision);
  DivideByZero();
  WriteLine("not reached");
#else
  NotOnThisProcessor("an integer division by zero does not trap on this processor");
#endif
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

// The registers that a call preserves, the floating-point ones included (d8 to d15, fs0 to fs11):
// a routine changes them all and fails, so that its own epilogue, which would restore them, never
// runs; the failure is caught one level up, and the routine that called that one must find
// every preserved register as it left it, restored by the resume.
[[gnu::noipa]] void FailWithPreservedRegistersChanged() {
  __asm__ volatile(
#if defined(__x86_64__)
      "xorl %%ebx, %%ebx\n\txorl %%r12d, %%r12d\n\txorl %%r13d, %%r13d\n\t"
      "xorl %%r14d, %%r14d\n\txorl %%r15d, %%r15d" ::
          : "rbx", "r12", "r13", "r14", "r15");
#elif defined(__i386__)
      "xorl %%ebx, %%ebx\n\txorl %%esi, %%esi\n\txorl %%edi, %%edi" ::
          : "ebx", "esi", "edi");
#elif defined(__aarch64__)
      "mov x19, #0\n\t"
      "mov x20, #0\n\t"
      "mov x21, #0\n\t"
      "mov x22, #0\n\t"
      "mov x23, #0\n\t"
      "mov x24, #0\n\t"
      "mov x25, #0\n\t"
      "mov x26, #0\n\t"
      "mov x27, #0\n\t"
      "mov x28, #0\n\t"
      "fmov d8, xzr\n\t"
      "fmov d9, xzr\n\t"
      "fmov d10, xzr\n\t"
      "fmov d11, xzr\n\t"
      "fmov d12, xzr\n\t"
      "fmov d13, xzr\n\t"
      "fmov d14, xzr\n\t"
      "fmov d15, xzr\n\t" ::
          : "x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27", "x28", "v8", "v9", "v10",
            "v11", "v12", "v13", "v14", "v15");
#else
      "li s1, 0\n\t"
      "li s2, 0\n\t"
      "li s3, 0\n\t"
      "li s4, 0\n\t"
      "li s5, 0\n\t"
      "li s6, 0\n\t"
      "li s7, 0\n\t"
      "li s8, 0\n\t"
      "li s9, 0\n\t"
      "li s10, 0\n\t"
      "li s11, 0\n\t"
      "fmv.d.x fs0, zero\n\t"
      "fmv.d.x fs1, zero\n\t"
      "fmv.d.x fs2, zero\n\t"
      "fmv.d.x fs3, zero\n\t"
      "fmv.d.x fs4, zero\n\t"
      "fmv.d.x fs5, zero\n\t"
      "fmv.d.x fs6, zero\n\t"
      "fmv.d.x fs7, zero\n\t"
      "fmv.d.x fs8, zero\n\t"
      "fmv.d.x fs9, zero\n\t"
      "fmv.d.x fs10, zero\n\t"
      "fmv.d.x fs11, zero\n\t" ::
          : "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "fs0", "fs1", "fs2",
            "fs3", "fs4", "fs5", "fs6", "fs7", "fs8", "fs9", "fs10", "fs11");
#endif
  FailWithCode(9);
}

extern "C" [[gnu::noipa, gnu::used]] void ProbeCatchFailureWithPreservedRegistersChanged() {
  CatchAllBlock {
    FailWithPreservedRegistersChanged();
  }
  OnFailure {}
  EndCatchAllBlock;
}

// Sets every preserved register, calls the routine above and counts the registers that differ
// afterwards, all in one piece of assembly, so that the compiler keeps nothing of its own there.
// The x86 version keeps the count and its own stack pointer in memory: every register that a
// call may change is in use, and the call must not land in the red zone below the stack pointer.
#if PROBE_X86
std::int32_t ProbeRegistersChanged;
std::uintptr_t ProbeSavedStack;

[[gnu::noipa]] std::int32_t PreservedRegistersChangedAcrossFailure() {
  __asm__ volatile(
#if defined(__x86_64__)
      "movq $0x101, %%rbx\n\tmovq $0x102, %%r12\n\tmovq $0x103, %%r13\n\t"
      "movq $0x104, %%r14\n\tmovq $0x105, %%r15\n\t"
      "movq %%rsp, %[stack]\n\tsubq $128, %%rsp\n\tandq $-16, %%rsp\n\t"
      "call ProbeCatchFailureWithPreservedRegistersChanged\n\t"
      "movq %[stack], %%rsp\n\tmovl $0, %[changed]\n\t"
      "cmpq $0x101, %%rbx\n\tje 1f\n\tincl %[changed]\n1:\n\t"
      "cmpq $0x102, %%r12\n\tje 1f\n\tincl %[changed]\n1:\n\t"
      "cmpq $0x103, %%r13\n\tje 1f\n\tincl %[changed]\n1:\n\t"
      "cmpq $0x104, %%r14\n\tje 1f\n\tincl %[changed]\n1:\n\t"
      "cmpq $0x105, %%r15\n\tje 1f\n\tincl %[changed]\n1:"
      : [changed] "=m"(ProbeRegistersChanged), [stack] "=m"(ProbeSavedStack)
      :
      : "rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11", "rbx", "r12", "r13", "r14",
        "r15", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
        "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15", "cc", "memory");
#else
      "movl $0x101, %%ebx\n\tmovl $0x102, %%esi\n\tmovl $0x103, %%edi\n\t"
      "movl %%esp, %[stack]\n\tandl $-16, %%esp\n\t"
      "call ProbeCatchFailureWithPreservedRegistersChanged\n\t"
      "movl %[stack], %%esp\n\tmovl $0, %[changed]\n\t"
      "cmpl $0x101, %%ebx\n\tje 1f\n\tincl %[changed]\n1:\n\t"
      "cmpl $0x102, %%esi\n\tje 1f\n\tincl %[changed]\n1:\n\t"
      "cmpl $0x103, %%edi\n\tje 1f\n\tincl %[changed]\n1:"
      : [changed] "=m"(ProbeRegistersChanged), [stack] "=m"(ProbeSavedStack)
      :
      : "eax", "ecx", "edx", "ebx", "esi", "edi", "cc", "memory");
#endif
  return ProbeRegistersChanged;
}
#else
[[gnu::noipa]] std::int32_t PreservedRegistersChangedAcrossFailure() {
  long changed;
  __asm__ volatile(
#if defined(__aarch64__)
      "mov x19, #256\n\t"
      "mov x20, #257\n\t"
      "mov x21, #258\n\t"
      "mov x22, #259\n\t"
      "mov x23, #260\n\t"
      "mov x24, #261\n\t"
      "mov x25, #262\n\t"
      "mov x26, #263\n\t"
      "mov x27, #264\n\t"
      "mov x28, #265\n\t"
      "mov x9, #512\n\tfmov d8, x9\n\t"
      "mov x9, #513\n\tfmov d9, x9\n\t"
      "mov x9, #514\n\tfmov d10, x9\n\t"
      "mov x9, #515\n\tfmov d11, x9\n\t"
      "mov x9, #516\n\tfmov d12, x9\n\t"
      "mov x9, #517\n\tfmov d13, x9\n\t"
      "mov x9, #518\n\tfmov d14, x9\n\t"
      "mov x9, #519\n\tfmov d15, x9\n\t"
      "bl ProbeCatchFailureWithPreservedRegistersChanged\n\t"
      "mov %0, #0\n\t"
      "mov x9, #256\n\tcmp x19, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #257\n\tcmp x20, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #258\n\tcmp x21, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #259\n\tcmp x22, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #260\n\tcmp x23, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #261\n\tcmp x24, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #262\n\tcmp x25, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #263\n\tcmp x26, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #264\n\tcmp x27, x9\n\tcinc %0, %0, ne\n\t"
      "mov x9, #265\n\tcmp x28, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d8\n\tmov x9, #512\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d9\n\tmov x9, #513\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d10\n\tmov x9, #514\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d11\n\tmov x9, #515\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d12\n\tmov x9, #516\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d13\n\tmov x9, #517\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d14\n\tmov x9, #518\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      "fmov x10, d15\n\tmov x9, #519\n\tcmp x10, x9\n\tcinc %0, %0, ne\n\t"
      : "=r"(changed)
      :
      : "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "x11", "x12", "x13", "x14",
        "x15", "x16", "x17", "x18", "x19", "x20", "x21", "x22", "x23", "x24", "x25", "x26", "x27",
        "x28", "x30", "v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11",
        "v12", "v13", "v14", "v15", "v16", "v17", "v18", "v19", "v20", "v21", "v22", "v23", "v24",
        "v25", "v26", "v27", "v28", "v29", "v30", "v31", "cc", "memory");
#else
      "li s1, 256\n\t"
      "li s2, 257\n\t"
      "li s3, 258\n\t"
      "li s4, 259\n\t"
      "li s5, 260\n\t"
      "li s6, 261\n\t"
      "li s7, 262\n\t"
      "li s8, 263\n\t"
      "li s9, 264\n\t"
      "li s10, 265\n\t"
      "li s11, 266\n\t"
      "li t0, 512\n\tfmv.d.x fs0, t0\n\t"
      "li t0, 513\n\tfmv.d.x fs1, t0\n\t"
      "li t0, 514\n\tfmv.d.x fs2, t0\n\t"
      "li t0, 515\n\tfmv.d.x fs3, t0\n\t"
      "li t0, 516\n\tfmv.d.x fs4, t0\n\t"
      "li t0, 517\n\tfmv.d.x fs5, t0\n\t"
      "li t0, 518\n\tfmv.d.x fs6, t0\n\t"
      "li t0, 519\n\tfmv.d.x fs7, t0\n\t"
      "li t0, 520\n\tfmv.d.x fs8, t0\n\t"
      "li t0, 521\n\tfmv.d.x fs9, t0\n\t"
      "li t0, 522\n\tfmv.d.x fs10, t0\n\t"
      "li t0, 523\n\tfmv.d.x fs11, t0\n\t"
      "call ProbeCatchFailureWithPreservedRegistersChanged\n\t"
      "li %0, 0\n\t"
      "li t0, 256\n\tbeq s1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 257\n\tbeq s2, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 258\n\tbeq s3, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 259\n\tbeq s4, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 260\n\tbeq s5, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 261\n\tbeq s6, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 262\n\tbeq s7, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 263\n\tbeq s8, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 264\n\tbeq s9, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 265\n\tbeq s10, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "li t0, 266\n\tbeq s11, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs0\n\tli t0, 512\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs1\n\tli t0, 513\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs2\n\tli t0, 514\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs3\n\tli t0, 515\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs4\n\tli t0, 516\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs5\n\tli t0, 517\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs6\n\tli t0, 518\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs7\n\tli t0, 519\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs8\n\tli t0, 520\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs9\n\tli t0, 521\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs10\n\tli t0, 522\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      "fmv.x.d t1, fs11\n\tli t0, 523\n\tbeq t1, t0, 1f\n\taddi %0, %0, 1\n1:\n\t"
      : "=r"(changed)
      :
      : "ra", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "a1", "a2", "a3", "a4", "a5", "a6", "a7",
        "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "ft0", "ft1", "ft2",
        "ft3", "ft4", "ft5", "ft6", "ft7", "ft8", "ft9", "ft10", "ft11", "fa0", "fa1", "fa2", "fa3",
        "fa4", "fa5", "fa6", "fa7", "fs0", "fs1", "fs2", "fs3", "fs4", "fs5", "fs6", "fs7", "fs8",
        "fs9", "fs10", "fs11", "memory");
#endif
  return static_cast<std::int32_t>(changed);
}

#endif

void PreservedRegistersAcrossFailure() {
  WriteNumberLine("preserved registers changed: ", PreservedRegistersChangedAcrossFailure());
}

// The start values as the entry point took them from the initial stack: the arguments after the
// program name, and the environment entries that start with "PROBE_MARK=".
void StartValuesSeen() {
  const runtime::StartValuesRecord& start = runtime::StartValues;
  WriteNumberLine("argument count ", static_cast<std::int32_t>(start.argumentCount));
  for (long at = 1; at < start.argumentCount; ++at) WriteLine(start.arguments[at]);
  for (char** entry = start.environment; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.starts_with("PROBE_MARK=")) WriteLine(text);
  }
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
    {"preserved-registers-across-failure", PreservedRegistersAcrossFailure},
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
