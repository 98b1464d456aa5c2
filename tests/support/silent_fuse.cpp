#include "tests/support/silent_fuse.hpp"

#include <fcntl.h>
#include <linux/fuse.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/support/child_process.hpp"

namespace test_support {
namespace {

// The server: the INIT handshake answered, every other request refused as not implemented (the
// kernel then asks no more of that kind, and a directory may be entered), until it is stopped.
[[noreturn]] void Serve(int device) {
  static char request[1 << 17];  // at least what the kernel may write at once (max_write + head)
  for (;;) {
    const ssize_t length = read(device, request, sizeof request);
    if (length < 0 && (errno == EINTR || errno == ENOENT)) continue;
    if (length < static_cast<ssize_t>(sizeof(fuse_in_header))) _exit(0);  // unmounted
    fuse_in_header head;
    std::memcpy(&head, request, sizeof head);
    struct {
      fuse_out_header head;
      fuse_init_out init;
    } reply{};
    reply.head.unique = head.unique;
    reply.head.len = sizeof reply.head;
    if (head.opcode == FUSE_INIT) {
      reply.init.major = FUSE_KERNEL_VERSION;
      reply.init.minor = FUSE_KERNEL_MINOR_VERSION;
      reply.init.max_write = 4096;
      reply.head.len = sizeof reply;
    } else if (head.opcode == FUSE_FORGET || head.opcode == FUSE_BATCH_FORGET) {
      continue;  // answered by nothing
    } else {
      reply.head.error = -ENOSYS;
    }
    if (write(device, &reply, reply.head.len) < 0 && errno != ENOENT) _exit(1);
  }
}

}  // namespace

SilentFuseMount::SilentFuseMount(const std::string& directory) : directory_(directory) {
  const int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device < 0) {
    why_ = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
    return;
  }
  const std::string options = "fd=" + std::to_string(device) +
                              ",rootmode=40755,user_id=" + std::to_string(getuid()) +
                              ",group_id=" + std::to_string(getgid());
  if (mount("launch-limiter-silent", directory.c_str(), "fuse", MS_NOSUID | MS_NODEV,
            options.c_str()) != 0) {
    why_ = std::string("no FUSE mount may be made here: ") + std::strerror(errno);
    close(device);
    return;
  }
  server_ = fork();
  if (server_ == 0) Serve(device);
  // The server's handle is the connection's only one: when it ends, the kernel ends every
  // request still waiting with an error.
  close(device);
  if (server_ < 0) {
    why_ = std::string("no server process: ") + std::strerror(errno);
    umount2(directory.c_str(), MNT_DETACH);
  }
}

SilentFuseMount::~SilentFuseMount() {
  if (!Mounted()) return;
  kill(server_, SIGKILL);
  while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
  }
  umount2(directory_.c_str(), MNT_DETACH);
}

bool SilentFuseMount::StopAnswering() {
  if (!Mounted() || kill(server_, SIGSTOP) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(server_, &status, WUNTRACED | WNOHANG) == server_ && WIFSTOPPED(status)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace test_support
