#include "runtime/system_calls.hpp"

#include <asm/ioctls.h>
#include <sys/syscall.h>

#include <cerrno>

namespace runtime::os {
namespace {

// The kernel's O_LARGEFILE on x86; the C library defines it as 0 on 64-bit builds.
constexpr int kLargeFile = 0100000;

// A system call with up to three arguments, made directly: the result, or the negated error
// number.
long SystemCall(long number, long first = 0, long second = 0, long third = 0) {
  long result;
#if defined(__x86_64__)
  __asm__ volatile("syscall"
                   : "=a"(result)
                   : "a"(number), "D"(first), "S"(second), "d"(third)
                   : "rcx", "r11", "memory");
#elif defined(__i386__)
  __asm__ volatile("int $0x80"
                   : "=a"(result)
                   : "a"(number), "b"(first), "c"(second), "d"(third)
                   : "memory");
#else
#error "system calls are written for x86-64 and i386"
#endif
  return result;
}

long Address(const void* pointer) {
  return reinterpret_cast<long>(pointer);
}

}  // namespace

long Open(const char* name, int flags, int permissions) {
  long result;
  do {
    result = SystemCall(SYS_open, Address(name), flags | kLargeFile, permissions);
  } while (result == -EINTR);
  return result;
}

long Close(int handle) {
  long result;
  do {
    result = SystemCall(SYS_close, handle);
  } while (result == -EINTR);
  return result;
}

long Read(int handle, void* bytes, std::size_t count) {
  long result;
  do {
    result = SystemCall(SYS_read, handle, Address(bytes), static_cast<long>(count));
  } while (result == -EINTR || result == -EAGAIN);
  return result;
}

long Write(int handle, const void* bytes, std::size_t count) {
  long result;
  do {
    result = SystemCall(SYS_write, handle, Address(bytes), static_cast<long>(count));
  } while (result == -EINTR || result == -EAGAIN);
  return result;
}

long Ftruncate(int handle, long length) {
  long result;
  do {
    result = SystemCall(SYS_ftruncate, handle, length);
  } while (result == -EINTR);
  return result;
}

long Unlink(const char* name) {
  long result;
  do {
    result = SystemCall(SYS_unlink, Address(name));
  } while (result == -EINTR);
  return result;
}

long PollNow(pollfd* handles, unsigned long count) {
  long result;
  do {
    result = SystemCall(SYS_poll, Address(handles), static_cast<long>(count), 0);
  } while (result == -EINTR);
  return result;
}

bool IsTerminal(int handle) {
  // Room for the terminal attributes of any layout the kernel may fill in.
  alignas(8) unsigned char attributes[256];
  return SystemCall(SYS_ioctl, handle, TCGETS, reinterpret_cast<long>(attributes)) >= 0;
}

void ExitGroup(int status) {
  SystemCall(SYS_exit_group, status);
  // exit_group does not return; should it, end at least this thread with the same status.
  for (;;) SystemCall(SYS_exit, status);
}

}  // namespace runtime::os
