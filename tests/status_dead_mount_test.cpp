// launch-limiter --status while a process depends on a mount whose server does not answer (a
// network or FUSE file system whose server or storage has died): its working directory there,
// its program, or a file it maps. The look ends promptly: what the kernel holds of such a file
// (device and inode) is had without a wait, and a file there is never opened or looked up.

#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/own_world.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/silent_fuse.hpp"
#include "tests/support/status_look.hpp"

namespace {

using namespace test_support;

// The program interpreter a dynamically linked program names (its PT_INTERP); empty for none.
std::string InterpreterOf(const std::string& program) {
  ElfW(Ehdr) head;
  if (program.size() < sizeof head) return "";
  std::memcpy(&head, program.data(), sizeof head);
  for (int at = 0; at < head.e_phnum; ++at) {
    ElfW(Phdr) segment;
    const std::size_t offset = head.e_phoff + static_cast<std::size_t>(at) * head.e_phentsize;
    if (offset + sizeof segment > program.size()) return "";
    std::memcpy(&segment, program.data() + offset, sizeof segment);
    if (segment.p_type == PT_INTERP && segment.p_offset + segment.p_filesz <= program.size()) {
      return std::string(program.data() + segment.p_offset).c_str();
    }
  }
  return "";
}

// What of the process lies on the mount.
enum class OnTheMount { WorkingDirectory, Program, MappedFile };

struct DeadMountCase {
  const char* name;
  OnTheMount what;
  std::string unexamined;  // the count of processes not examined
  std::string verdict;
  int status;
};

void PrintTo(const DeadMountCase& param, std::ostream* out) {
  *out << param.name;
}

class StatusBesideADeadMountTest : public testing::TestWithParam<DeadMountCase> {};

// The process is ready once it works where it should and has its files mapped (the C library
// is mapped after its program): from then on it needs nothing of the mount to stay as it is.
bool Ready(pid_t pid, const std::string& directory, const std::string& mapped) {
  char path[4096];
  const std::string process = "/proc/" + std::to_string(pid);
  const ssize_t length = readlink((process + "/cwd").c_str(), path, sizeof path);
  const std::string maps = ReadWholeFile(process + "/maps");
  return length > 0 && std::string(path, length) == directory &&
         maps.find(mapped) != std::string::npos && maps.find("/libc") != std::string::npos;
}

TEST_P(StatusBesideADeadMountTest, EndsPromptly) {
  REQUIRE_OWN_WORLD();
  const DeadMountCase& param = GetParam();
  const std::string sleep = ReadWholeFile("/usr/bin/sleep");
  const std::string interpreter = InterpreterOf(sleep);
  if (interpreter.empty()) GTEST_SKIP() << "/usr/bin/sleep is no dynamically linked program";
  ScratchDirectory here;
  here.Write("cnt.dat", "3\n");
  here.Write("base.mutex", "");  // no copy runs: stale, if the look can tell
  ScratchDirectory mountPoint;
  SilentFuseMount mount(mountPoint.path(), {{"sleep", sleep}});
  if (!mount.Mounted()) GTEST_SKIP() << mount.Why();
  const std::string served = mountPoint.PathOf("sleep");
  ChildOptions run{.program = "/usr/bin/sleep", .arguments = {"600"}, .directory = here.path()};
  std::string mapped = "/usr/bin/sleep";
  switch (param.what) {
    case OnTheMount::WorkingDirectory:
      run.directory = mountPoint.path();
      break;
    case OnTheMount::Program:
      run.program = mapped = served;
      break;
    case OnTheMount::MappedFile:
      // The loader run as a program maps the program it runs.
      run = {.program = interpreter, .arguments = {served, "600"}, .directory = here.path()};
      mapped = served;
      break;
  }
  ChildProcess worker(run);
  const auto until = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!Ready(worker.pid(), run.directory, mapped)) {
    ASSERT_TRUE(worker.Running()) << worker.ErrorOutput();
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the process never got ready";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
  }
  ASSERT_TRUE(mount.StopAnswering());

  // Hung, it fails at the deadline, and ends once the mount's server does.
  const StatusLook look = RunStatus(here);
  for (const std::string& line :
       {std::string("copies running here: 0"),
        "processes not examined: " + param.unexamined + " (of other users: 0)", param.verdict}) {
    EXPECT_NE(look.output.find(line + "\n"), std::string::npos) << line << " in:\n" << look.output;
  }
  EXPECT_EQ(look.status, param.status) << look.output;
}

INSTANTIATE_TEST_SUITE_P(
    WhatLiesThere, StatusBesideADeadMountTest,
    testing::Values(
        // Working elsewhere, by the identity the kernel holds: no copy here.
        DeadMountCase{"ItsWorkingDirectory", OnTheMount::WorkingDirectory, "0",
                      "verdict on base.mutex: stale: no copy of the program can hold it",
                      kStaleBit},
        // Working here, running or mapping a file that cannot be looked into: it may be a copy.
        DeadMountCase{"ItsProgram", OnTheMount::Program, "1", "verdict on base.mutex: cannot tell",
                      kCannotTellBit},
        DeadMountCase{"AFileItMaps", OnTheMount::MappedFile, "1",
                      "verdict on base.mutex: cannot tell", kCannotTellBit}),
    [](const testing::TestParamInfo<DeadMountCase>& info) { return info.param.name; });

}  // namespace
