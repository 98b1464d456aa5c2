#include "tests/support/own_world.hpp"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace test_support {
namespace {

// Set where the world has a user namespace of its own.
bool madeUserNamespace = false;

std::string& Reason() {
  static std::string reason = "not entered";
  return reason;
}

// Tells the one who waits outside how the making went: "" for success, else the reason.
void Tell(int channel, const std::string& reason) {
  const std::string message = reason.empty() ? std::string("ok") : reason;
  [[maybe_unused]] const auto written = write(channel, message.data(), message.size());
  close(channel);
}

std::string Failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool WriteFile(const char* path, const std::string& text) {
  const int handle = open(path, O_WRONLY | O_CLOEXEC);
  if (handle < 0) return false;
  const bool written = write(handle, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(handle);
  return written;
}

// Dies with the process that waits for it, so that a test timeout that kills the test program
// ends the world too. parent is the pid of that process as this one sees it: 0 for one outside
// its process namespace.
void DieWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(125);
}

// The maker of a user namespace holds every capability in it until it starts a program, and the
// kernel refuses a process without them a look at one that has them, though both are the same
// user. The world's first process and the tests' process start none, so they give them up:
// the tests run with the rights of the user who runs them, and --status may look at them.
bool DropCapabilities() {
  if (!madeUserNamespace) return true;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  return syscall(SYS_capset, &header, data) == 0;
}

// Waits for a child and ends as it ended.
[[noreturn]] void EndAs(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) _exit(128 + WTERMSIG(status));
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// A namespace of process ids and of mounts, with a user namespace where this user may not make
// them directly: the caller's own ids map to themselves, so the tests still run as who they are.
std::string MakeNamespaces() {
  constexpr int kFlags = CLONE_NEWPID | CLONE_NEWNS;
  if (unshare(kFlags) == 0) return "";
  if (errno != EPERM) return Failed("unshare of the process and mount namespaces");
  const uid_t user = getuid();
  const gid_t group = getgid();
  if (unshare(CLONE_NEWUSER | kFlags) != 0) {
    return Failed("unshare of a user namespace (the kernel may refuse it, as in a chroot)");
  }
  if (!WriteFile("/proc/self/setgroups", "deny") ||
      !WriteFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") ||
      !WriteFile("/proc/self/gid_map",
                 std::to_string(group) + " " + std::to_string(group) + " 1")) {
    return Failed("mapping the user into its user namespace");
  }
  madeUserNamespace = true;
  return "";
}

// The first process of the namespace: /proc of its own, then the tests in a child. It reaps
// whatever is handed to it, and waits, a while at most, for the last of the processes the tests
// left (the run directory's guardian removes the scratch directories) before the namespace goes.
// Returns only in the tests' process.
void BeInit(int channel, pid_t parent) {
  DieWithParent(parent);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    Tell(channel, Failed("making the mounts private"));
    _exit(125);
  }
  if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
    Tell(channel, Failed("mounting /proc of its own (the kernel may refuse it to a user namespace "
                         "where /proc is partly hidden)"));
    _exit(125);
  }
  if (!DropCapabilities()) {
    Tell(channel, Failed("giving up the capabilities of the user namespace"));
    _exit(125);
  }
  const pid_t tests = fork();
  if (tests < 0) {
    Tell(channel, Failed("fork of the tests"));
    _exit(125);
  }
  if (tests == 0) {
    DieWithParent(1);
    Reason().clear();
    setenv(kWholeNamespaceVariable, kWholeNamespaceValue, 1);
    close(channel);
    return;
  }
  Tell(channel, "");
  int status = 0;
  int testsStatus = 125;
  for (;;) {
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended == tests) {
      testsStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      break;
    }
    if (ended < 0 && errno != EINTR) _exit(125);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    const pid_t ended = waitpid(-1, &status, WNOHANG);
    if (ended < 0 && errno == ECHILD) break;
    if (ended == 0) usleep(10000);  // the guardian's clean-up takes its time; nothing to poll
  }
  _exit(testsStatus);
}

}  // namespace

const std::string& NoOwnWorld() {
  return Reason();
}

void EnterOwnWorld(int argumentCount, char** arguments) {
  for (int i = 1; i < argumentCount; ++i) {
    // Listing the tests needs no world.
    if (std::string_view(arguments[i]).starts_with("--gtest_list_tests")) return;
  }
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    Reason() = Failed("pipe");
    return;
  }
  const pid_t outside = getpid();
  const pid_t maker = fork();
  if (maker < 0) {
    Reason() = Failed("fork");
    return;
  }
  if (maker == 0) {
    close(channel[0]);
    DieWithParent(outside);
    const std::string failure = MakeNamespaces();
    if (!failure.empty()) {
      Tell(channel[1], failure);
      _exit(125);
    }
    const pid_t init = fork();
    if (init < 0) {
      Tell(channel[1], Failed("fork of the namespace's first process"));
      _exit(125);
    }
    if (init == 0) {
      BeInit(channel[1], 0);
      return;
    }
    close(channel[1]);
    EndAs(init);
  }
  close(channel[1]);
  std::string told;
  char bytes[512];
  ssize_t length;
  while ((length = read(channel[0], bytes, sizeof bytes)) > 0 || (length < 0 && errno == EINTR)) {
    if (length > 0) told.append(bytes, static_cast<std::size_t>(length));
  }
  close(channel[0]);
  if (told == "ok") EndAs(maker);
  // No world: the tests run here, and those that need one skip.
  int status;
  waitpid(maker, &status, 0);
  Reason() = told.empty() ? std::string("its making ended without a word") : told;
}

}  // namespace test_support
