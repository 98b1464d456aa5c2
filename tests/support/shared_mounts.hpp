#pragma once

// A directory of a shared network file system seen through two mounts that stand for two hosts.
// The mount points come from LAUNCH_LIMITER_SHARED_MOUNTS ("MOUNT_A:MOUNT_B"), which
// scripts/with-shared-directory sets; without it the tests that need them are skipped.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/program_under_test.hpp"

namespace test_support {

inline constexpr const char* kSharedMountsVariable = "LAUNCH_LIMITER_SHARED_MOUNTS";

// The two mount points, or nothing when the variable is unset or malformed.
inline std::optional<std::array<std::string, 2>> SharedMounts() {
  const char* value = getenv(kSharedMountsVariable);
  if (value == nullptr) return std::nullopt;
  const std::string text = value;
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  return std::array<std::string, 2>{text.substr(0, colon), text.substr(colon + 1)};
}

// The faults the volume's engine can take ("server", "client"; LAUNCH_LIMITER_SHARED_FAULTS)
// and the program that injects them (LAUNCH_LIMITER_SHARED_CONTROL).
inline constexpr const char* kSharedFaultsVariable = "LAUNCH_LIMITER_SHARED_FAULTS";
inline constexpr const char* kSharedControlVariable = "LAUNCH_LIMITER_SHARED_CONTROL";

inline std::string SharedEngine() {
  const char* value = getenv("LAUNCH_LIMITER_SHARED_ENGINE");
  return value == nullptr ? "an engine that is not named" : value;
}

inline bool SharedEngineTakes(const std::string& fault) {
  const char* value = getenv(kSharedFaultsVariable);
  if (value == nullptr || getenv(kSharedControlVariable) == nullptr) return false;
  std::istringstream words(value);
  for (std::string word; words >> word;) {
    if (word == fault) return true;
  }
  return false;
}

// Runs the control program with the given action ("server-stop", "client-start 1", ...); true
// when it succeeded. It waits, up to its own deadline, until the action has taken effect.
inline bool SharedControl(const std::string& action) {
  const char* control = getenv(kSharedControlVariable);
  if (control == nullptr) return false;
  const std::string command = std::string("'") + control + "' " + action;
  return std::system(command.c_str()) == 0;
}

// A test on the two mounts of a shared directory (mounts_), skipped when none are named.
class SharedMountsTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto mounts = SharedMounts();
    if (!mounts) GTEST_SKIP() << kSharedMountsVariable << " does not name two mounts";
    mounts_ = *mounts;
  }
  std::array<std::string, 2> mounts_;
};

// The directories of the volume's bricks (LAUNCH_LIMITER_SHARED_BRICKS, "BRICK:BRICK:...");
// empty for an engine without bricks.
inline std::vector<std::string> SharedBricks() {
  std::vector<std::string> bricks;
  const char* value = getenv("LAUNCH_LIMITER_SHARED_BRICKS");
  if (value == nullptr) return bricks;
  std::istringstream list(value);
  for (std::string brick; std::getline(list, brick, ':');) {
    if (!brick.empty()) bricks.push_back(brick);
  }
  return bricks;
}

// A program built for another processor, run on the second host beside the x86-64 program on the
// first: a mixed fleet of hosts.
struct FleetProgram {
  std::string processor;
  std::string emulator;  // the qemu-user emulator that runs it here, or empty where none is needed
  std::string program;   // its path
};

inline constexpr const char* kSharedFleetVariable = "LAUNCH_LIMITER_SHARED_FLEET";

// What starts a copy in directory: the program under test, or a fleet's program (under its
// emulator where it needs one); its output a terminal, where each line arrives as it is written.
inline ChildOptions FleetCopyOptions(const std::string& directory, const FleetProgram* other) {
  ChildOptions options;
  options.program = LAUNCH_LIMITER_PROGRAM;
  if (other != nullptr && other->emulator.empty()) {
    options.program = other->program;
  } else if (other != nullptr) {
    options.program = other->emulator;
    options.arguments = {other->program};
  }
  options.directory = directory;
  options.output = OutputKind::Terminal;
  return options;
}

// The programs of the mixed fleet from LAUNCH_LIMITER_SHARED_FLEET, one a line: "PROCESSOR
// EMULATOR PROGRAM", the emulator "-" where none is needed (scripts/shared-directory-tests
// builds them and names them there, from the list of processors). Nothing when it is unset.
inline std::optional<std::vector<FleetProgram>> SharedFleet() {
  const char* value = getenv(kSharedFleetVariable);
  if (value == nullptr) return std::nullopt;
  std::vector<FleetProgram> fleet;
  std::istringstream lines(value);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    FleetProgram entry;
    if (!(words >> entry.processor >> entry.emulator)) continue;
    std::getline(words >> std::ws, entry.program);
    if (entry.emulator == "-") entry.emulator.clear();
    fleet.push_back(entry);
  }
  return fleet;
}

// Why a mixed-fleet test cannot run: no fleet named, or one of its programs not built; empty
// when it can.
inline std::string WhyNoFleet(const std::optional<std::vector<FleetProgram>>& fleet) {
  if (!fleet || fleet->empty()) {
    return std::string(kSharedFleetVariable) + " names no programs of other processors " +
           "(scripts/shared-directory-tests builds them and names them)";
  }
  for (const auto& entry : *fleet) {
    if (access(entry.program.c_str(), X_OK) != 0) {
      return "the " + entry.processor + " program " + entry.program + " is not built";
    }
  }
  return "";
}

// Which of the two mounts a path goes through.
enum Host { kHostA = 0, kHostB = 1 };

inline Host OtherHost(Host host) {
  return host == kHostA ? kHostB : kHostA;
}

// A fresh subdirectory of the shared file system, made through the first mount and seen through
// both; removed with everything in it when the object goes.
class SharedDirectory {
 public:
  explicit SharedDirectory(const std::array<std::string, 2>& mounts) {
    std::string pattern = mounts[kHostA] + "/case-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed under " << mounts[kHostA];
      return;
    }
    const std::string name = std::filesystem::path(pattern).filename();
    paths_ = {pattern, mounts[kHostB] + "/" + name};
    // Made through one mount, it must be there through the other before a copy starts in it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (access(paths_[kHostB].c_str(), X_OK) != 0) {
      if (std::chrono::steady_clock::now() > until) {
        ADD_FAILURE() << paths_[kHostB] << " does not appear";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polling interval only
    }
  }
  ~SharedDirectory() {
    std::error_code ignored;
    if (!paths_[kHostA].empty()) std::filesystem::remove_all(paths_[kHostA], ignored);
  }
  SharedDirectory(const SharedDirectory&) = delete;
  SharedDirectory& operator=(const SharedDirectory&) = delete;

  const std::string& On(Host host) const { return paths_[host]; }
  std::string PathOf(Host host, const std::string& name) const { return On(host) + "/" + name; }

  // Writes a whole file through one mount (created or truncated).
  void Write(Host host, const std::string& name, const std::string& content) const {
    std::ofstream out(PathOf(host, name), std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << PathOf(host, name);
  }
  // The content of a file read through one mount; nothing when it cannot be read.
  std::optional<std::string> Read(Host host, const std::string& name) const {
    std::ifstream in(PathOf(host, name), std::ios::binary);
    if (!in) return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return content;
  }
  bool Exists(Host host, const std::string& name) const {
    return access(PathOf(host, name).c_str(), F_OK) == 0;
  }
  void Remove(Host host, const std::string& name) const {
    if (unlink(PathOf(host, name).c_str()) != 0) ADD_FAILURE() << "cannot remove " << name;
  }
  // One create of a lock file as a copy of the program makes it: 0 when it took the lock, else
  // the error (EEXIST while the lock is held). The tests repeat it, as a copy would, in a wait
  // that also watches their copies.
  int TryLock(Host host, const std::string& name) const {
    const int fd = open(PathOf(host, name).c_str(), O_RDONLY | O_CREAT | O_EXCL, 0700);
    if (fd < 0) return errno;
    close(fd);
    return 0;
  }

 private:
  std::array<std::string, 2> paths_;
};

}  // namespace test_support
