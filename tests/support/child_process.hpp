#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// Where the child's standard output goes.
enum class OutputKind { File, Pipe, Terminal };

struct ChildOptions {
  std::string program;
  std::vector<std::string> arguments;  // after the program name
  std::string directory;               // the child's working directory
  OutputKind output = OutputKind::Pipe;
  mode_t umask = 022;
  // Run under strace, recording write calls, so that tests can see how output reached the OS.
  bool traceWrites = false;
  // When set, the child drops to this user and group before it starts the program.
  std::optional<uid_t> user;
  // When not empty, the program runs under strace with these options after the others, such as
  // {"-e", "inject=open:error=EINTR:when=1+2"}; TracedCalls() gives what strace recorded.
  std::vector<std::string> traceOptions;
};

// How long a test waits for a state before it fails: enough for a build under the sanitizers
// with every processor busy.
inline constexpr std::chrono::minutes kDefaultDeadline{3};

// How a child ended.
struct Ending {
  bool exited = false;
  int exitStatus = -1;  // when exited
  int signal = 0;       // when killed by a signal
};

// A started program. Busy-waiting children are killed and reaped when the object goes.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // What the child has written to standard output so far (for a file: its content). From a
  // pipe or a terminal, a long output keeps its first and last 64 KiB or more, with whole
  // lines left out between them. Once the child is seen to have ended (Wait, Running, Signal
  // or KillAndReap), it is all there.
  std::string Output();
  // What reached standard error (always a file).
  std::string ErrorOutput();

  // Polls until predicate(Output()) holds; false when the deadline passes first.
  bool WaitForOutput(const std::function<bool(const std::string&)>& predicate,
                     std::chrono::milliseconds deadline = kDefaultDeadline);
  bool WaitForOutputContaining(const std::string& text, int times = 1,
                               std::chrono::milliseconds deadline = kDefaultDeadline);

  // Waits for the child to end; nothing when the deadline passes first.
  std::optional<Ending> Wait(std::chrono::milliseconds deadline = kDefaultDeadline);
  // True while the child has not ended.
  bool Running();
  // Sends a signal; for SIGKILL the child is also reaped.
  void Signal(int signal);
  // Sends a signal to the child's process group: under strace, to strace and the program.
  void SignalGroup(int signal);
  // Kills the child's process group (a traced program with its strace) and reaps the child.
  Ending KillAndReap();

  // With traceWrites: the byte counts of the write calls the program made on the handle.
  std::vector<long> WriteSizes(int handle);
  // Under strace: the lines of its record, as far as written.
  std::vector<std::string> TracedCalls();

 private:
  void StartReader(int fd);
  bool Reap(bool block);
  void ReadToTheEnd();

  pid_t pid_ = -1;
  std::optional<Ending> ending_;
  std::string outputPath_;
  std::string errorPath_;
  std::string tracePath_;
  int readFd_ = -1;
  // The test's own handle on the child's terminal, kept until the child's output is read to its
  // end: the end mark is written through it.
  int terminalFd_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::string captured_;
};

// A file's whole content; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// What a shell command printed on its standard output, or nothing when it cannot be started or
// fails.
std::optional<std::string> CommandOutput(const std::string& command);

// Counts how many times text stands in haystack.
int Occurrences(const std::string& haystack, const std::string& text);

}  // namespace test_support
