#include "runtime/system_calls.hpp"

#include <asm/ioctls.h>
#include <sys/syscall.h>
#include <time.h>

#include <type_traits>

#include "file_status.hpp"
#include "runtime/platform/recorded_system_call.hpp"
#include "runtime/platform/signal_context.hpp"
#include "system_call.hpp"
#include "system_call_names.hpp"

namespace runtime::os {
namespace {

using platform::CallForm;
using platform::SystemCallName;

// AT_FDCWD: the *at calls resolve names from the working directory, as the old calls do.
constexpr long kWorkingDirectory = -100;
// rt_sigprocmask's SIG_UNBLOCK: 1 on most processors, but 2 on MIPS, where 1 blocks.
constexpr long kUnblock = SIG_UNBLOCK;

long Address(const void* pointer) {
  return reinterpret_cast<long>(pointer);
}

// The operation through this processor's call for it, made by entry (number, arguments...): the
// *at successor of a call takes the working directory first.
template <SystemCallName call, typename Entry, typename... Arguments>
long Through(Entry entry, Arguments... arguments) {
  if constexpr (call.form == CallForm::AtWorkingDirectory) {
    return entry(call.number, kWorkingDirectory, static_cast<long>(arguments)...);
  } else {
    return entry(call.number, static_cast<long>(arguments)...);
  }
}

template <SystemCallName call, typename... Arguments>
long Make(Arguments... arguments) {
  return FromKernel(
      Through<call>([](auto... words) { return platform::SystemCall(words...); }, arguments...));
}

// The call, made again at once while it fails with EINTR (and, for reads and writes, EAGAIN).
template <SystemCallName call, typename... Arguments>
long Repeated(bool againWhenBusy, Arguments... arguments) {
  long result;
  do {
    result = Make<call>(arguments...);
  } while (result == ErrorResult(EINTR) || (againWhenBusy && result == ErrorResult(EAGAIN)));
  return result;
}

constexpr bool kWhileInterrupted = false;
constexpr bool kWhileInterruptedOrBusy = true;

// The kernel's rt_sigaction record where it takes a signal-return trampoline.
struct ActionWithRestorer {
  void (*handler)(int, void*, void*);
  unsigned long flags;
  void (*restorer)();
  std::uint64_t mask;
};
constexpr unsigned long kSignalRestorer = 0x04000000;  // SA_RESTORER

// The kernel's rt_sigaction record where it has the flags first and sets of 128 signals.
struct ActionWithFlagsFirst {
  unsigned int flags;
  void (*handler)(int, void*, void*);
  std::uint64_t mask[2];
};

// The call through the recorded routine (recorded_system_call.hpp), made again at once while it
// fails with EINTR. The routine takes four arguments after the number; a call with fewer leaves
// the rest 0.
template <SystemCallName call, typename... Arguments>
long RepeatedRecordingSuccess(volatile bool& succeeded, Arguments... arguments) {
  const auto recorded = [&succeeded](long number, long first, long second = 0, long third = 0,
                                     long fourth = 0) {
    return SystemCallRecordingSuccess(number, first, second, third, fourth, &succeeded);
  };
  long result;
  do {
    result = FromKernel(Through<call>(recorded, arguments...));
  } while (result == ErrorResult(EINTR));
  return result;
}

// The device number of any processor's fstat record: one field, or two 32-bit words, low first.
template <typename Record>
std::uint64_t DeviceOf(const Record& status) {
  if constexpr (std::is_array_v<decltype(Record::device)>) {
    return (std::uint64_t{status.device[1]} << 32) | status.device[0];
  } else {
    return status.device;
  }
}

}  // namespace

long FromKernel(long answer) {
  // The kernel's failures are the answers from -4095 to -1.
  constexpr long kLowestFailure = -4095;
  if (kNativeNumbersAreLinux || answer >= 0 || answer < kLowestFailure) return answer;
  return -LinuxErrorNumber(static_cast<int>(-answer));
}

long Open(const char* name, int flags, int permissions) {
  return Repeated<platform::kOpenCall>(kWhileInterrupted, Address(name),
                                       flags | platform::kLargeFile, permissions);
}

long OpenRecordingSuccess(const char* name, int flags, int permissions, volatile bool& succeeded) {
  return RepeatedRecordingSuccess<platform::kOpenCall>(succeeded, Address(name),
                                                       flags | platform::kLargeFile, permissions);
}

long Close(int handle) {
  return Repeated<platform::kCloseCall>(kWhileInterrupted, handle);
}

long Read(int handle, void* bytes, std::size_t count) {
  return Repeated<platform::kReadCall>(kWhileInterruptedOrBusy, handle, Address(bytes), count);
}

long Write(int handle, const void* bytes, std::size_t count) {
  return Repeated<platform::kWriteCall>(kWhileInterruptedOrBusy, handle, Address(bytes), count);
}

long Ftruncate(int handle, long length) {
  return Repeated<platform::kFtruncateCall>(kWhileInterrupted, handle, length);
}

long Unlink(const char* name) {
  return Repeated<platform::kUnlinkCall>(kWhileInterrupted, Address(name));
}

long UnlinkRecordingSuccess(const char* name, volatile bool& succeeded) {
  return RepeatedRecordingSuccess<platform::kUnlinkCall>(succeeded, Address(name));
}

long Getdents64(int handle, void* bytes, std::size_t count) {
  return Repeated<platform::kGetdents64Call>(kWhileInterrupted, handle, Address(bytes), count);
}

long Readlinkat(int directory, const char* name, char* text, std::size_t size) {
  return Make<platform::kReadlinkatCall>(directory, Address(name), Address(text), size);
}

long Fstat(int handle, FileStatus& status) {
  platform::KernelFileStatus kernel;
  const long result = FromKernel(platform::FileStatusCall(handle, kernel));
  if (result >= 0) {
    status.device = DeviceOf(kernel);
    status.inode = platform::InodeOf(kernel);
    status.mode = kernel.mode;
    status.size = platform::SizeOf(kernel);
    status.modifiedSeconds = static_cast<std::int64_t>(kernel.modified);
    status.modifiedNanoseconds = static_cast<std::int64_t>(kernel.modifiedNanoseconds);
  }
  return result;
}

namespace {

// The kernel's statx record, the same on every processor.
struct KernelStatx {
  struct Time {
    std::int64_t seconds;
    std::uint32_t nanoseconds;
    std::int32_t spare;
  };
  std::uint32_t mask;
  std::uint32_t blockSize;
  std::uint64_t attributes;
  std::uint32_t links;
  std::uint32_t owner;
  std::uint32_t group;
  std::uint16_t mode;
  std::uint16_t spare0;
  std::uint64_t inode;
  std::uint64_t size;
  std::uint64_t blocks;
  std::uint64_t attributesMask;
  Time accessed;
  Time born;
  Time changed;
  Time modified;
  std::uint32_t deviceMajorOfSpecial;
  std::uint32_t deviceMinorOfSpecial;
  std::uint32_t deviceMajor;
  std::uint32_t deviceMinor;
  std::uint64_t spare[14];
};
static_assert(sizeof(KernelStatx) == 256);

constexpr long kEmptyPath = 0x1000;  // AT_EMPTY_PATH: the open file itself
constexpr long kDontSync = 0x4000;   // AT_STATX_DONT_SYNC
constexpr long kBasicStats = 0x7FF;  // STATX_BASIC_STATS

}  // namespace

long FileDetailsOf(int handle, FileDetails& details) {
  alignas(8) KernelStatx kernel{};
  const long result = FromKernel(platform::SystemCall(
      SYS_statx, handle, Address(""), kEmptyPath | kDontSync, kBasicStats, Address(&kernel), 0));
  if (result < 0) return result;
  const std::uint64_t major = kernel.deviceMajor;
  const std::uint64_t minor = kernel.deviceMinor;
  details.device = (minor & 0xFF) | (major << 8) | ((minor & ~std::uint64_t{0xFF}) << 12);
  details.inode = kernel.inode;
  details.owner = kernel.owner;
  details.links = kernel.links;
  details.modifiedSeconds = kernel.modified.seconds;
  details.modifiedNanoseconds = kernel.modified.nanoseconds;
  details.changedSeconds = kernel.changed.seconds;
  details.changedNanoseconds = kernel.changed.nanoseconds;
  return result;
}

long Fstatfs(int handle, std::uint32_t& type) {
  platform::KernelFileSystemStatus kernel;
  const long result = FromKernel(platform::FileSystemStatusCall(handle, kernel));
  // The magic numbers are 32 bits wide, also where the field is a long.
  if (result >= 0) type = static_cast<std::uint32_t>(kernel.type);
  return result;
}

// Only the 32-bit processors' kernels name a separate call with the 64-bit record; the 64-bit
// ones fill that record through clock_gettime itself.
#ifdef SYS_clock_gettime64
constexpr long kClockGettime64 = SYS_clock_gettime64;
#else
constexpr long kClockGettime64 = platform::kClockGettimeCall.number;
#endif
static_assert(sizeof(TimeValue) == 16);

long ClockGettime(int clock, TimeValue& time) {
  return FromKernel(platform::SystemCall(kClockGettime64, clock, reinterpret_cast<long>(&time)));
}

long PollNow(pollfd* handles, unsigned long count) {
  if constexpr (platform::kPollCall.form == CallForm::TimeoutAsRecord) {
    const timespec noWait = {0, 0};
    return Repeated<platform::kPollCall>(kWhileInterrupted, Address(handles), count,
                                         Address(&noWait), 0);
  } else {
    return Repeated<platform::kPollCall>(kWhileInterrupted, Address(handles), count, 0);
  }
}

bool IsTerminal(int handle) {
  // Room for the terminal attributes of any layout the kernel may fill in.
  alignas(8) unsigned char attributes[256];
  // Not through Address: the sanitizer build's compiler takes a const pointer to an unset buffer
  // for a read of it and warns, while the kernel only fills it.
  return Make<platform::kIoctlCall>(handle, TCGETS, reinterpret_cast<long>(attributes)) >= 0;
}

long SetSignalAction(int signal, const SignalAction& action) {
  if constexpr (platform::kSignalActionCall.form == CallForm::FlagsFirstActionRecord) {
    const ActionWithFlagsFirst record = {
        static_cast<unsigned int>(action.flags), action.handler, {action.mask, 0}};
    return Make<platform::kSignalActionCall>(signal, Address(&record), 0, sizeof record.mask);
  } else if constexpr (platform::kSignalRestorerTaken) {
    const ActionWithRestorer record = {action.handler, action.flags | kSignalRestorer,
                                       RestoreAfterSignal, action.mask};
    return Make<platform::kSignalActionCall>(signal, Address(&record), 0, sizeof record.mask);
  } else {
    return Make<platform::kSignalActionCall>(signal, Address(&action), 0, sizeof action.mask);
  }
}

long UnblockSignal(int signal) {
  if constexpr (platform::kSignalMaskCall.form == CallForm::SetOf128Signals) {
    const std::uint64_t signals[2] = {std::uint64_t{1} << (signal - 1), 0};
    return Make<platform::kSignalMaskCall>(kUnblock, Address(signals), 0, sizeof signals);
  } else {
    const std::uint64_t signals = std::uint64_t{1} << (signal - 1);
    return Make<platform::kSignalMaskCall>(kUnblock, Address(&signals), 0, sizeof signals);
  }
}

void ExitGroup(int status) {
  Make<platform::kExitGroupCall>(status);
  // exit_group does not return; should it, end at least this thread with the same status.
  for (;;) Make<platform::kExitCall>(status);
}

}  // namespace runtime::os
