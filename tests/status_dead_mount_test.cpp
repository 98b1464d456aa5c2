// launch-limiter --status while a process works on a mount whose server does not answer (a
// network or FUSE file system whose server or storage has died): the look ends promptly, and the
// process, working elsewhere, is no copy here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/own_world.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/silent_fuse.hpp"

namespace {

using namespace test_support;

// The process's working directory as the kernel names it (no file system is asked), and its
// program's name: both set once it has entered the directory and started its program.
bool WorksIn(pid_t pid, const std::string& directory, const std::string& name) {
  char path[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/cwd";
  const ssize_t length = readlink(link.c_str(), path, sizeof path);
  return length > 0 && std::string(path, length) == directory &&
         ReadWholeFile("/proc/" + std::to_string(pid) + "/comm") == name + "\n";
}

TEST(StatusBesideADeadMountTest, EndsPromptlyWhileAProcessWorksOnAMountThatDoesNotAnswer) {
  REQUIRE_OWN_WORLD();
  ScratchDirectory here;
  here.Write("cnt.dat", "3\n");
  here.Write("base.mutex", "");  // no copy runs: stale, whatever the other mount would say
  ScratchDirectory mountPoint;
  SilentFuseMount mount(mountPoint.path());
  if (!mount.Mounted()) GTEST_SKIP() << mount.Why();
  ChildProcess worker(
      ChildOptions{.program = "sleep", .arguments = {"600"}, .directory = mountPoint.path()});
  const auto until = std::chrono::steady_clock::now() + kDefaultDeadline;
  while (!WorksIn(worker.pid(), mountPoint.path(), "sleep")) {
    ASSERT_TRUE(worker.Running()) << worker.ErrorOutput();
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the process never worked on the mount";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
  }
  ASSERT_TRUE(mount.StopAnswering());

  auto status = StartCopy(here, OutputKind::File, ChildOptions{.arguments = {"--status"}});
  const auto ending = status->Wait(kLongWait);
  ASSERT_TRUE(ending) << "--status waited on the mount that does not answer";
  ASSERT_TRUE(ending->exited) << status->Output();
  EXPECT_NE(status->Output().find("copies running here: 0\n"), std::string::npos)
      << status->Output();
  EXPECT_NE(
      status->Output().find("verdict on base.mutex: stale: no copy of the program can hold it\n"),
      std::string::npos)
      << status->Output();
  EXPECT_EQ(ending->exitStatus, 1) << status->Output();
}

}  // namespace
