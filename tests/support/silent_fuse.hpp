#pragma once

// A FUSE mount whose server answers for a while and then stops, as a network file system's
// client does when its server or storage has died: every request that reaches the server from
// then on waits for ever. Only what the kernel holds of the files it was given (their device and
// inode, their attributes as last given) can still be had without waiting.

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

class SilentFuseMount {
 public:
  struct File {
    std::string name;
    std::string content;
  };

  // Mounts on the directory, which must exist, a root directory that holds the files (read-only,
  // executable), the names found afresh at every lookup; Why() tells what failed when nothing was
  // mounted.
  SilentFuseMount(const std::string& directory, std::vector<File> files = {});
  ~SilentFuseMount();
  SilentFuseMount(const SilentFuseMount&) = delete;
  SilentFuseMount& operator=(const SilentFuseMount&) = delete;

  bool Mounted() const { return why_.empty(); }
  const std::string& Why() const { return why_; }

  // Stops the server (SIGSTOP) and waits until it is seen stopped: from then on nothing on the
  // mount is answered. True once stopped.
  bool StopAnswering();

 private:
  std::string directory_;
  std::string why_;
  pid_t server_ = -1;
};

}  // namespace test_support
