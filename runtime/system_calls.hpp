#pragma once

// Each Linux call the program makes, wrapped once. Results are the call's own result, or the
// negated error number on failure: Linux's number on every processor, also where the kernel
// numbers its errors otherwise (MIPS), so that every caller sees one number for one failure.
// The repetitions of interrupted calls live here.

#include <poll.h>
#include <signal.h>

#include <cstddef>
#include <cstdint>

#include "runtime/linux_error_numbers.hpp"

namespace runtime::os {

// The result a call gives for the error of this processor's name (ENOENT, ...).
constexpr long ErrorResult(int name) {
  return -LinuxNumberOf(name);
}

// A kernel's answer as the calls give it: a failure's number made Linux's, anything else as it
// is. The one place where this processor's error numbers are translated.
long FromKernel(long answer);

// open (openat where the processor has no open), repeated while it fails with EINTR.
// O_LARGEFILE is added to every open.
long Open(const char* name, int flags, int permissions);
// open, repeated while it fails with EINTR, that sets `succeeded` the moment it succeeds: a fault
// signal that arrives after the call returned finds it set (the fault handler completes it).
long OpenRecordingSuccess(const char* name, int flags, int permissions, volatile bool& succeeded);
// close, repeated while it fails with EINTR.
long Close(int handle);
// read and write, repeated while they fail with EINTR or EAGAIN.
long Read(int handle, void* bytes, std::size_t count);
long Write(int handle, const void* bytes, std::size_t count);
// ftruncate, repeated while it fails with EINTR.
long Ftruncate(int handle, long length);
// unlink (or unlinkat), repeated while it fails with EINTR.
long Unlink(const char* name);
// unlink, repeated while it fails with EINTR, that sets `succeeded` the moment it succeeds, as
// OpenRecordingSuccess does for the open.
long UnlinkRecordingSuccess(const char* name, volatile bool& succeeded);
// getdents64: fills bytes with the kernel's 64-bit directory records of an open directory;
// 0 at its end.
long Getdents64(int handle, void* bytes, std::size_t count);
// readlinkat: the target of a symbolic link, without a terminating zero; its length.
long Readlinkat(int directory, const char* name, char* text, std::size_t size);
// What the status of a file is read for.
struct FileStatus {
  std::uint64_t device;  // with inode, which file it is
  std::uint64_t inode;
  std::uint32_t mode;
  std::int64_t size;
  std::int64_t modifiedSeconds;  // since the epoch
  std::int64_t modifiedNanoseconds;
};
// fstat (fstat64 on i386).
long Fstat(int handle, FileStatus& status);
// What statx tells of a file, alike on every processor: which file it is, its owner, links and
// 64-bit times (the 32-bit processors' and mips64el's fstat records hold 32-bit times).
struct FileDetails {
  std::uint64_t device;  // as fstat gives it: the kernel's encoding of major and minor
  std::uint64_t inode;
  std::uint32_t owner;
  std::uint32_t links;
  std::int64_t modifiedSeconds;
  std::int64_t changedSeconds;  // of the inode: a change of owner, mode or links
  std::uint32_t modifiedNanoseconds;
  std::uint32_t changedNanoseconds;
};
// statx of an open file, from the attributes the kernel holds (AT_STATX_DONT_SYNC): a network or
// FUSE file system is not asked again, so that a server that does not answer cannot hold it up.
long FileDetailsOf(int handle, FileDetails& details);
// fstatfs (fstatfs64 on i386): the type number of the file system an open file lies on.
long Fstatfs(int handle, std::uint32_t& type);
// The kernel's 64-bit time record, on every processor.
struct TimeValue {
  std::int64_t seconds;
  std::int64_t nanoseconds;
};
// clock_gettime; clock_gettime64 where the processor has both, since the older call's 32-bit
// seconds there run out in 2038.
long ClockGettime(int clock, TimeValue& time);
// poll (or ppoll) with no timeout: reports at once, never waits.
long PollNow(pollfd* handles, unsigned long count);
// The terminal test: ioctl TCGETS succeeds.
bool IsTerminal(int handle);
// The kernel's record for rt_sigaction where it takes no signal-return trampoline. Where it
// takes one, the call adds the runtime's own (RestoreAfterSignal).
struct SignalAction {
  void (*handler)(int, void*, void*);
  unsigned long flags;
  std::uint64_t mask;
};
// SA_SIGINFO, whose value differs between processors.
inline constexpr unsigned long kSignalInformation = SA_SIGINFO;

long SetSignalAction(int signal, const SignalAction& action);
// rt_sigprocmask: removes one signal from the blocked set.
long UnblockSignal(int signal);
[[noreturn]] void ExitGroup(int status);

}  // namespace runtime::os
