#include "tests/support/run_directory.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace test_support {
namespace {

// Reads "+pid" and "-pid" lines until the test process is gone (end of input), then kills the
// process groups still listed and removes the directory ($0). A copy killed a moment late may
// still create a lock file, hence the repeated removal.
constexpr char kGuardianScript[] = R"(
groups=" "
while read -r line; do
  case $line in
    +*) groups="$groups${line#+} " ;;
    -*) groups=${groups/ ${line#-} / } ;;
  esac
done
for group in $groups; do kill -KILL -- "-$group" 2>/dev/null; done
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  chmod -R u+rwx -- "$0" 2>/dev/null
  rm -rf -- "$0" 2>/dev/null
  [ -e "$0" ] || exit 0
  sleep 1
done
)";

struct Run {
  std::string directory;
  int guardian = -1;  // our end of the guardian's input
  std::mutex mutex;
};

// Starts the guardian as a grandchild that is handed to init at once, so that killing this
// process and its children (as a test timeout does) leaves the guardian running. It has its
// own session, so that an interrupt from a terminal reaches it no earlier than the tests.
void StartGuardian(Run& run) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t middle = fork();
  if (middle == 0) {
    if (fork() == 0) {
      setsid();
      const int null = open("/dev/null", O_RDWR);
      dup2(ends[1], 0);
      dup2(null, 1);
      dup2(null, 2);
      execl("/bin/bash", "bash", "-c", kGuardianScript, run.directory.c_str(),
            static_cast<char*>(nullptr));
    }
    _exit(0);
  }
  if (middle > 0) waitpid(middle, nullptr, 0);
  close(ends[1]);
  run.guardian = ends[0];
}

Run& TheRun() {
  static Run* run = [] {
    auto* created = new Run;  // never destroyed: children may outlive static destruction
    std::string pattern =
        (std::filesystem::temp_directory_path() / "launch-limiter-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      created->directory = std::filesystem::temp_directory_path().string();
      return created;
    }
    // Tests run copies as an unprivileged user inside: they must be able to pass through.
    chmod(pattern.c_str(), 0755);
    created->directory = pattern;
    StartGuardian(*created);
    return created;
  }();
  return *run;
}

void Tell(char sign, pid_t pid) {
  Run& run = TheRun();
  if (run.guardian < 0 || pid <= 0) return;
  const std::string line = sign + std::to_string(pid) + "\n";
  std::lock_guard lock(run.mutex);
  // No SIGPIPE should the guardian be gone.
  [[maybe_unused]] auto sent = send(run.guardian, line.data(), line.size(), MSG_NOSIGNAL);
}

}  // namespace

const std::string& RunDirectory() {
  return TheRun().directory;
}

void RegisterChild(pid_t pid) {
  Tell('+', pid);
}

void UnregisterChild(pid_t pid) {
  Tell('-', pid);
}

}  // namespace test_support
