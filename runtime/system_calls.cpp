#include "runtime/system_calls.hpp"

#include <asm/ioctls.h>
#include <sys/syscall.h>

#include <cerrno>

#include "file_status.hpp"
#include "runtime/platform/recorded_system_call.hpp"
#include "system_call.hpp"

namespace runtime::os {
namespace {

using platform::SystemCall;

// The kernel's O_LARGEFILE on x86; the C library defines it as 0 on 64-bit builds.
constexpr int kLargeFile = 0100000;
// rt_sigprocmask's SIG_UNBLOCK.
constexpr long kUnblock = 1;

long Address(const void* pointer) {
  return reinterpret_cast<long>(pointer);
}

// The call, made again at once while it fails with EINTR (and, for reads and writes, EAGAIN).
template <typename... Arguments>
long Repeated(bool againWhenBusy, long number, Arguments... arguments) {
  long result;
  do {
    result = SystemCall(number, static_cast<long>(arguments)...);
  } while (result == -EINTR || (againWhenBusy && result == -EAGAIN));
  return result;
}

constexpr bool kWhileInterrupted = false;
constexpr bool kWhileInterruptedOrBusy = true;

}  // namespace

long Open(const char* name, int flags, int permissions) {
  return Repeated(kWhileInterrupted, SYS_open, Address(name), flags | kLargeFile, permissions);
}

long OpenRecordingSuccess(const char* name, int flags, int permissions, volatile bool& succeeded) {
  long result;
  do {
    result = SystemCallRecordingSuccess(SYS_open, Address(name), flags | kLargeFile, permissions,
                                        &succeeded);
  } while (result == -EINTR);
  return result;
}

long Close(int handle) {
  return Repeated(kWhileInterrupted, SYS_close, handle);
}

long Read(int handle, void* bytes, std::size_t count) {
  return Repeated(kWhileInterruptedOrBusy, SYS_read, handle, Address(bytes), count);
}

long Write(int handle, const void* bytes, std::size_t count) {
  return Repeated(kWhileInterruptedOrBusy, SYS_write, handle, Address(bytes), count);
}

long Ftruncate(int handle, long length) {
  return Repeated(kWhileInterrupted, SYS_ftruncate, handle, length);
}

long Unlink(const char* name) {
  return Repeated(kWhileInterrupted, SYS_unlink, Address(name));
}

long Getdents64(int handle, void* bytes, std::size_t count) {
  return Repeated(kWhileInterrupted, SYS_getdents64, handle, Address(bytes), count);
}

long Readlinkat(int directory, const char* name, char* text, std::size_t size) {
  return SystemCall(SYS_readlinkat, directory, Address(name), Address(text),
                    static_cast<long>(size));
}

long Fstat(int handle, FileStatus& status) {
  platform::KernelFileStatus kernel;
  const long result = platform::FileStatusCall(handle, kernel);
  if (result >= 0) {
    status.inode = platform::InodeOf(kernel);
    status.mode = kernel.mode;
    status.size = platform::SizeOf(kernel);
    status.modifiedSeconds = static_cast<std::int64_t>(kernel.modified);
    status.modifiedNanoseconds = static_cast<std::int64_t>(kernel.modifiedNanoseconds);
  }
  return result;
}

long Fstatfs(int handle, std::uint32_t& type) {
  platform::KernelFileSystemStatus kernel;
  const long result = platform::FileSystemStatusCall(handle, kernel);
  // The magic numbers are 32 bits wide, also where the field is a long.
  if (result >= 0) type = static_cast<std::uint32_t>(kernel.type);
  return result;
}

long ClockGettime(int clock, TimeValue& time) {
  return SystemCall(SYS_clock_gettime, clock, Address(&time));
}

long PollNow(pollfd* handles, unsigned long count) {
  return Repeated(kWhileInterrupted, SYS_poll, Address(handles), count, 0);
}

bool IsTerminal(int handle) {
  // Room for the terminal attributes of any layout the kernel may fill in.
  alignas(8) unsigned char attributes[256];
  return SystemCall(SYS_ioctl, handle, TCGETS, reinterpret_cast<long>(attributes)) >= 0;
}

long SetSignalAction(int signal, const SignalAction& action) {
  return SystemCall(SYS_rt_sigaction, signal, Address(&action), 0, sizeof action.mask);
}

long UnblockSignal(int signal) {
  const std::uint64_t signals = std::uint64_t{1} << (signal - 1);
  return SystemCall(SYS_rt_sigprocmask, kUnblock, Address(&signals), 0, sizeof signals);
}

void ExitGroup(int status) {
  SystemCall(SYS_exit_group, status);
  // exit_group does not return; should it, end at least this thread with the same status.
  for (;;) SystemCall(SYS_exit, status);
}

}  // namespace runtime::os
