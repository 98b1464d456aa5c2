#include "runtime/system_calls.hpp"

#include <asm/ioctls.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

namespace runtime::os {
namespace {

// The kernel's O_LARGEFILE on x86; the C library defines it as 0 on 64-bit builds.
constexpr int kLargeFile = 0100000;

long Result(long result) {
  return result < 0 ? -errno : result;
}

}  // namespace

long Open(const char* name, int flags, int permissions) {
  long result;
  do {
    result = Result(syscall(SYS_open, name, flags | kLargeFile, permissions));
  } while (result == -EINTR);
  return result;
}

long Close(int handle) {
  long result;
  do {
    result = Result(syscall(SYS_close, handle));
  } while (result == -EINTR);
  return result;
}

long Read(int handle, void* bytes, std::size_t count) {
  long result;
  do {
    result = Result(syscall(SYS_read, handle, bytes, count));
  } while (result == -EINTR || result == -EAGAIN);
  return result;
}

long Write(int handle, const void* bytes, std::size_t count) {
  long result;
  do {
    result = Result(syscall(SYS_write, handle, bytes, count));
  } while (result == -EINTR || result == -EAGAIN);
  return result;
}

long Unlink(const char* name) {
  return Result(syscall(SYS_unlink, name));
}

bool IsTerminal(int handle) {
  // Room for the terminal attributes of any layout the kernel may fill in.
  alignas(8) unsigned char attributes[256];
  return syscall(SYS_ioctl, handle, TCGETS, attributes) >= 0;
}

void ExitGroup(int status) {
  syscall(SYS_exit_group, status);
  // exit_group does not return; should it, end at least this thread with the same status.
  for (;;) syscall(SYS_exit, status);
}

}  // namespace runtime::os
