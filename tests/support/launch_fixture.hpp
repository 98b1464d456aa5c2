#pragma once

// Helpers for tests that start copies of the real program: the progress lines, copies in a
// scratch directory, the shape of the run-time error report and polling of files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/program_under_test.hpp"
#include "tests/support/scratch_directory.hpp"

namespace test_support {

inline constexpr std::string_view kRecordingText = "Фиксируем факт запуска, программ осталось: ";
inline constexpr std::string_view kTakingText = "Пытаемся захватить основной мьютекс ...";
inline constexpr std::string_view kHoldingText = "Основной мьютекс захвачен, программ осталось: ";
inline constexpr std::string_view kLimitText = "Достигнут предел программ";
inline constexpr std::string_view kReleasingText =
    "Освобождаем основной мьютекс, увеличиваем счетчик программ: ";

// The five progress lines, each with its line end.
inline std::string M1(int remaining) {
  return std::string(kRecordingText) + std::to_string(remaining) + "\n";
}
inline std::string M2() {
  return std::string(kTakingText) + "\n";
}
inline std::string M3(int remaining) {
  return std::string(kHoldingText) + std::to_string(remaining) + "\n";
}
inline std::string M4() {
  return std::string(kLimitText) + "\n";
}
inline std::string M5(int remaining) {
  return std::string(kReleasingText) + std::to_string(remaining) + "\n";
}

// The whole output of a copy that finds `remaining` in "cur.dat" when it records its launch and
// runs to its end by itself (remaining <= 1).
inline std::string ShortRun(int remaining) {
  return M1(remaining - 1) + M2() + M4() + M5(remaining);
}

// A copy of the real program in `directory`.
inline std::unique_ptr<ChildProcess> StartCopy(const ScratchDirectory& directory, OutputKind output,
                                               ChildOptions options = {}) {
  if (options.program.empty()) options.program = LAUNCH_LIMITER_PROGRAM;
  options.directory = directory.path();
  options.output = output;
  return std::make_unique<ChildProcess>(options);
}

// Polls until a line of the child's strace record holds text; false when the deadline passes
// first.
inline bool WaitForTracedLine(ChildProcess& child, const std::string& text,
                              std::chrono::milliseconds deadline = kDefaultDeadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    for (const auto& line : child.TracedCalls()) {
      if (line.find(text) != std::string::npos) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
  }
}

// Puts the program into the directory, so that a user without access to the build tree can run
// it; returns its path.
inline std::string CopyProgramInto(const ScratchDirectory& directory) {
  const std::string path = directory.PathOf("launch-limiter");
  std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM, path);
  chmod(path.c_str(), 0755);
  return path;
}

// The run-time error report with `frames` backtrace lines after the location line, standing at
// the end of the output; the location appears twice.
inline Pattern ReportAtEnd(int code, int frames) {
  return Pattern("Runtime error " + std::to_string(code) +
                 " at \\$([0-9A-F]{8})\n  \\$\\1\n(  \\$[0-9A-F]{8}\n){" + std::to_string(frames) +
                 "}\n$");
}

// Same, with any number of backtrace lines.
inline Pattern AnyReportAtEnd(int code) {
  return Pattern("Runtime error " + std::to_string(code) +
                 " at \\$([0-9A-F]{8})\n  \\$\\1\n(  \\$[0-9A-F]{8}\n)*\n$");
}

// Polls until the file holds exactly `content`; false when the deadline passes first.
inline bool WaitForContent(const ScratchDirectory& directory, const std::string& name,
                           const std::string& content,
                           std::chrono::milliseconds deadline = kDefaultDeadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // Read only what exists: a copy may have removed the file between the test and the read.
    std::error_code ignored;
    if (std::filesystem::exists(directory.PathOf(name), ignored)) {
      std::ifstream in(directory.PathOf(name), std::ios::binary);
      std::string actual((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (in && actual == content) return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
  }
}

// Splits output into its lines, each without its line end; a last unfinished piece is kept.
inline std::vector<std::string> LinesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto end = output.find('\n'); end != std::string::npos; end = output.find('\n', start)) {
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  if (start < output.size()) lines.push_back(output.substr(start));
  return lines;
}

// The unprivileged user for tests of refused access; switching to it needs root.
inline constexpr uid_t kNobody = 65534;
// Another unprivileged user, for a process the first may not examine.
inline constexpr uid_t kOtherUser = 1000;
inline bool CanSwitchUser() {
  return geteuid() == 0;
}

// Who runs a copy whose access the permission bits must refuse: root switches to the unprivileged
// user (the bits do not stop root), anyone else runs it as themselves, as a build daemon's user.
inline std::optional<uid_t> RefusedUser() {
  if (CanSwitchUser()) return kNobody;
  return std::nullopt;
}

// Gives `path` to the user of RefusedUser(): root's files are nobody's.
inline bool GiveToRefusedUser(const std::string& path) {
  const auto user = RefusedUser();
  return !user || chown(path.c_str(), *user, *user) == 0;
}

// Generous: busy copies compete for the processors, under the sanitizers too.
inline constexpr std::chrono::seconds kLongWait{kDefaultDeadline};
// A bounded window in which something must not happen.
inline constexpr std::chrono::milliseconds kQuietWindow{300};

// Takes "cur.mutex" as a copy would, so that "cur.dat" can be changed under the counter lock;
// false when the deadline passes first.
inline bool TakeCounterLock(const ScratchDirectory& directory,
                            std::chrono::milliseconds deadline = kLongWait) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const int fd = open(directory.PathOf("cur.mutex").c_str(), O_RDONLY | O_CREAT | O_EXCL, 0700);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    if (std::chrono::steady_clock::now() > until) return false;
  }
}

}  // namespace test_support
