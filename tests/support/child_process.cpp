#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "tests/support/pattern.hpp"
#include "tests/support/run_directory.hpp"

namespace test_support {
namespace {

std::atomic<int> counter{0};

std::string NewTemporaryPath(const char* what) {
  return RunDirectory() + "/child-" + std::to_string(counter++) + "." + what;
}

[[noreturn]] void ChildFail(const char* what) {
  const std::string message = std::string("child set-up failed: ") + what + "\n";
  [[maybe_unused]] auto ignored = write(2, message.data(), message.size());
  _exit(127);
}

// A copy that holds the main lock writes a line on every pass, megabytes a minute; copying and
// searching all of it on every poll would slow the tests to a crawl. So only the first and the
// last stretch of a long output are kept, with whole lines left out between them.
constexpr std::size_t kKeptHead = 64 * 1024;
constexpr std::size_t kKeptTail = 64 * 1024;

void LeaveOutMiddleLines(std::string& output) {
  if (output.size() < 2 * (kKeptHead + kKeptTail)) return;
  const auto headEnd = output.find('\n', kKeptHead);
  const auto tailStart = output.find('\n', output.size() - kKeptTail);
  if (headEnd == std::string::npos || tailStart == std::string::npos || tailStart <= headEnd) {
    return;
  }
  output.erase(headEnd + 1, tailStart - headEnd);
}

// Written to the child's terminal once the child is reaped, so that the reader knows where the
// child's output ends: the terminal keeps the order of what is written to it, so every byte of
// the child's is ahead of the mark. An end of file would not do: the terminal reports its other
// side closed (EIO) with no promise that all that was written before is read by then. The
// programs under test never write a zero byte.
constexpr char kEndOfOutputText[] = "\0end of the child's output\0";
constexpr std::string_view kEndOfOutput{kEndOfOutputText, sizeof kEndOfOutputText - 1};

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::optional<std::string> CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string result;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    result.append(chunk, got);
  }
  if (pclose(pipe) != 0) return std::nullopt;
  return result;
}

int Occurrences(const std::string& haystack, const std::string& text) {
  int count = 0;
  for (auto at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) {
    ++count;
  }
  return count;
}

ChildProcess::ChildProcess(const ChildOptions& options) {
  errorPath_ = NewTemporaryPath("stderr");
  int outputFd = -1;  // the child's end
  int parentFd = -1;
  if (options.output == OutputKind::File) {
    outputPath_ = NewTemporaryPath("stdout");
    outputFd = open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } else if (options.output == OutputKind::Pipe) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe failed";
    parentFd = ends[0];
    outputFd = ends[1];
  } else {
    parentFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (parentFd < 0 || grantpt(parentFd) != 0 || unlockpt(parentFd) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
    }
    outputFd = open(ptsname(parentFd), O_RDWR | O_NOCTTY | O_CLOEXEC);
    terminalFd_ = fcntl(outputFd, F_DUPFD_CLOEXEC, 0);
    termios raw;
    tcgetattr(outputFd, &raw);
    cfmakeraw(&raw);  // bytes pass unchanged: no LF to CR LF
    tcsetattr(outputFd, TCSANOW, &raw);
  }
  const int errorFd = open(errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

  std::vector<std::string> words;
  if (options.traceWrites || !options.traceOptions.empty()) {
    tracePath_ = NewTemporaryPath("trace");
    words = {"strace", "-qq", "-o", tracePath_};
    if (options.traceWrites) words.insert(words.end(), {"-e", "trace=write", "-e", "signal=none"});
    words.insert(words.end(), options.traceOptions.begin(), options.traceOptions.end());
  }
  words.push_back(options.program);
  words.insert(words.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (options.user && !options.directory.empty()) {
    chown(options.directory.c_str(), *options.user, *options.user);
  }

  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // A test that crashes must not leave busy-waiting copies behind, not even when it ends
    // between the fork and this call. The run directory's guardian kills the rest of the group
    // (a traced program, which strace's end would only set free).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    setsid();
    if (chdir(options.directory.c_str()) != 0) ChildFail("chdir");
    const int nullFd = open("/dev/null", O_RDONLY);
    if (dup2(nullFd, 0) < 0 || dup2(outputFd, 1) < 0 || dup2(errorFd, 2) < 0) ChildFail("dup2");
    // The program starts with the three standard handles and nothing else: no handle of the test
    // process, or of whatever started it, that was not opened to be closed on exec.
    if (close_range(3, ~0u, 0) != 0) ChildFail("close_range");
    umask(options.umask);
    // The signals the program leaves alone must reach it with their default action.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGQUIT}) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.user) {
      if (setgid(*options.user) != 0 || setuid(*options.user) != 0) ChildFail("setuid");
    }
    execvp(argv[0], argv.data());
    ChildFail("exec");
  }
  RegisterChild(pid_);
  close(outputFd);
  close(errorFd);
  if (parentFd >= 0) StartReader(parentFd);
}

ChildProcess::~ChildProcess() {
  if (!ending_) KillAndReap();
  if (readFd_ >= 0) close(readFd_);
  for (const auto& path : {outputPath_, errorPath_, tracePath_}) {
    if (!path.empty()) unlink(path.c_str());
  }
}

void ChildProcess::StartReader(int fd) {
  readFd_ = fd;
  const bool marked = terminalFd_ >= 0;
  reader_ = std::thread([this, fd, marked] {
    char chunk[4096];
    for (;;) {
      const ssize_t count = read(fd, chunk, sizeof chunk);
      if (count < 0 && errno == EINTR) continue;
      // The end of a pipe, or of a terminal whose end mark could not be written (EIO).
      if (count <= 0) return;
      std::lock_guard lock(mutex_);
      const std::size_t before = captured_.size();
      captured_.append(chunk, count);
      if (marked) {
        // Anything after the mark comes from a process of the child's group that outlived it.
        const auto mark = captured_.find(
            kEndOfOutput, before < kEndOfOutput.size() ? 0 : before - kEndOfOutput.size() + 1);
        if (mark != std::string::npos) {
          captured_.resize(mark);
          return;
        }
      }
      LeaveOutMiddleLines(captured_);
    }
  });
}

std::string ChildProcess::Output() {
  if (!outputPath_.empty()) return ReadWholeFile(outputPath_);
  std::lock_guard lock(mutex_);
  return captured_;
}

std::string ChildProcess::ErrorOutput() {
  return ReadWholeFile(errorPath_);
}

bool ChildProcess::WaitForOutput(const std::function<bool(const std::string&)>& predicate,
                                 std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!predicate(Output())) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
  }
  return true;
}

bool ChildProcess::WaitForOutputContaining(const std::string& text, int times,
                                           std::chrono::milliseconds deadline) {
  return WaitForOutput(
      [&](const std::string& output) { return Occurrences(output, text) >= times; }, deadline);
}

bool ChildProcess::Reap(bool block) {
  if (ending_) return true;
  int status = 0;
  const pid_t result = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (result != pid_) return false;
  Ending ending;
  if (WIFEXITED(status)) {
    ending.exited = true;
    ending.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending.signal = WTERMSIG(status);
  }
  ending_ = ending;
  UnregisterChild(pid_);
  ReadToTheEnd();
  return true;
}

// The child is reaped: what it wrote is all in the pipe or terminal, to be read up to its end.
void ChildProcess::ReadToTheEnd() {
  if (terminalFd_ >= 0) {
    std::string_view rest = kEndOfOutput;
    while (!rest.empty()) {
      const ssize_t count = write(terminalFd_, rest.data(), rest.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        ADD_FAILURE() << "cannot mark the end of the child's output";
        break;
      }
      rest.remove_prefix(count);
    }
    // Without the mark, the reader ends where the closed terminal gives EIO.
    if (!rest.empty()) close(std::exchange(terminalFd_, -1));
  }
  if (reader_.joinable()) reader_.join();
  if (terminalFd_ >= 0) close(std::exchange(terminalFd_, -1));
}

std::optional<Ending> ChildProcess::Wait(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!Reap(false)) {
    if (std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // polling interval only
  }
  return ending_;
}

bool ChildProcess::Running() {
  return !Reap(false);
}

void ChildProcess::Signal(int signal) {
  if (ending_) return;
  if (signal == SIGKILL) {
    KillAndReap();
    return;
  }
  kill(pid_, signal);
}

void ChildProcess::SignalGroup(int signal) {
  if (!ending_) kill(-pid_, signal);
}

Ending ChildProcess::KillAndReap() {
  if (!ending_) {
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);  // should it not lead a group of its own
    Reap(true);
  }
  return *ending_;
}

std::vector<long> ChildProcess::WriteSizes(int handle) {
  std::vector<long> sizes;
  std::ifstream in(tracePath_);
  const Pattern call("^write\\((\\d+), .*\\)\\s+= (-?\\d+)");
  std::string line;
  while (std::getline(in, line)) {
    const auto match = call.Search(line);
    if (match && std::stoi((*match)[1]) == handle) sizes.push_back(std::stol((*match)[2]));
  }
  return sizes;
}

std::vector<std::string> ChildProcess::TracedCalls() {
  std::vector<std::string> lines;
  std::ifstream in(tracePath_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace test_support
