/*
 * Puts a small read-only set of files behind a FUSE mount whose server can be made to fall silent.
 * The constructor opens the device, mounts it on the directory and forks; the child then loops in
 * Serve, reading one request, letting Answer build the body and writing the reply, while the
 * parent keeps only the child's pid. Stopping that child leaves requests waiting in the kernel,
 * and killing it ends them. A step that fails in the constructor leaves its reason in why_.
 */
#include "tests/support/silent_fuse.hpp"

#include <fcntl.h>
#include <linux/fuse.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "tests/support/child_process.hpp"

namespace test_support {
namespace {

constexpr std::uint64_t kRoot = FUSE_ROOT_ID;  // the files are the nodes after it

// Read at most this much at once, so that every answer fits the buffer.
constexpr std::uint32_t kLargestRead = 1 << 16;

// Used only in the forked child. The files reference stays good there because the child never
// leaves the constructor whose parameter it names.
struct Server {
  int device;
  uid_t user;
  gid_t group;
  const std::vector<SilentFuseMount::File>& files;
  char request[kLargestRead + 4096];  // the kernel writes at most max_write and a head at once
  char reply[sizeof(fuse_out_header) + kLargestRead];

  fuse_attr AttributesOf(std::uint64_t node) const {
    fuse_attr attributes{};
    attributes.ino = node;
    attributes.uid = user;
    attributes.gid = group;
    attributes.blksize = 4096;
    if (node == kRoot) {
      attributes.mode = S_IFDIR | 0755;
      attributes.nlink = 2;
    } else {
      attributes.mode = S_IFREG | 0755;
      attributes.nlink = 1;
      attributes.size = files[node - kRoot - 1].content.size();
      // Counted in units of 512 bytes, rounded up: 513 bytes give 2 blocks, an empty file 0.
      attributes.blocks = (attributes.size + 511) / 512;
    }
    return attributes;
  }

  // The file at index i is node kRoot + 1 + i, so with two files the nodes from kRoot to kRoot + 2
  // are known.
  bool Known(std::uint64_t node) const { return node >= kRoot && node <= kRoot + files.size(); }

  // The answer's body written after its head: its length, or the negated error number.
  long Answer(const fuse_in_header& head, const char* body) {
    // The space before out is left for the head, which Serve fills in once the length is known, so
    // that both go out in one write.
    char* out = reply + sizeof(fuse_out_header);
    switch (head.opcode) {
      case FUSE_INIT: {
        fuse_init_out init{};
        init.major = FUSE_KERNEL_VERSION;
        init.minor = FUSE_KERNEL_MINOR_VERSION;
        init.max_readahead = kLargestRead;
        init.max_write = 4096;
        std::memcpy(out, &init, sizeof init);
        return sizeof init;
      }
      case FUSE_LOOKUP: {
        if (head.nodeid != kRoot) return -ENOENT;
        for (std::size_t at = 0; at < files.size(); ++at) {
          // For a lookup the body is the name, ended by a zero byte. Of two files with the same
          // name the first is found.
          if (files[at].name != body) continue;
          fuse_entry_out entry{};  // no time of validity: looked up afresh every time
          entry.nodeid = kRoot + 1 + at;
          entry.attr = AttributesOf(entry.nodeid);
          std::memcpy(out, &entry, sizeof entry);
          return sizeof entry;
        }
        return -ENOENT;
      }
      case FUSE_GETATTR: {
        if (!Known(head.nodeid)) return -ENOENT;
        fuse_attr_out attributes{};
        attributes.attr = AttributesOf(head.nodeid);
        std::memcpy(out, &attributes, sizeof attributes);
        return sizeof attributes;
      }
      case FUSE_OPEN:
      case FUSE_OPENDIR: {
        // A zero handle is enough: reads find their file by node number, and nothing is kept for
        // an open file.
        fuse_open_out opened{};
        std::memcpy(out, &opened, sizeof opened);
        return sizeof opened;
      }
      case FUSE_READ: {
        if (!Known(head.nodeid) || head.nodeid == kRoot) return -EISDIR;
        fuse_read_in read;
        std::memcpy(&read, body, sizeof read);
        const std::string& content = files[head.nodeid - kRoot - 1].content;
        // Both ends are clamped: of 10 bytes, a read at 8 gets 2, and one at 20 gets 0, which the
        // reader sees as the end of the file.
        const std::size_t from = std::min<std::size_t>(read.offset, content.size());
        const std::size_t length =
            std::min<std::size_t>({read.size, kLargestRead, content.size() - from});
        std::memcpy(out, content.data() + from, length);
        return static_cast<long>(length);
      }
      case FUSE_FLUSH:
      case FUSE_RELEASE:
      case FUSE_RELEASEDIR:
        return 0;
      default:
        return -ENOSYS;  // the kernel then asks no more of that kind (ACCESS, say)
    }
  }

  [[noreturn]] void Serve() {
    for (;;) {
      const ssize_t length = read(device, request, sizeof request);
      // ENOENT means that the request was interrupted before it could be read; the next one may
      // still come.
      if (length < 0 && (errno == EINTR || errno == ENOENT)) continue;
      if (length < static_cast<ssize_t>(sizeof(fuse_in_header))) _exit(0);  // unmounted
      fuse_in_header head;
      std::memcpy(&head, request, sizeof head);
      // The kernel expects no reply to these.
      if (head.opcode == FUSE_FORGET || head.opcode == FUSE_BATCH_FORGET) continue;
      const long answer = Answer(head, request + sizeof head);
      fuse_out_header out{};
      out.unique = head.unique;
      out.error = answer < 0 ? static_cast<std::int32_t>(answer) : 0;
      // The length counts the head too; an error is sent as the head alone, without a body.
      out.len = static_cast<std::uint32_t>(sizeof out + (answer < 0 ? 0 : answer));
      std::memcpy(reply, &out, sizeof out);
      // ENOENT here means that the caller was interrupted meanwhile and no longer waits for this
      // answer.
      if (write(device, reply, out.len) < 0 && errno != ENOENT) _exit(1);
    }
  }
};

}  // namespace

SilentFuseMount::SilentFuseMount(const std::string& directory, std::vector<File> files)
    : directory_(directory) {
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
  // Made before the fork: the server's process only reads, writes and ends.
  auto* server = new Server{device, getuid(), getgid(), files, {}, {}};
  server_ = fork();
  // Serve never returns, so the child cannot run on into the rest of the test program.
  if (server_ == 0) server->Serve();
  delete server;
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
  // SIGKILL also ends a stopped process, so this works after StopAnswering. It comes before the
  // unmount, so that requests still waiting are ended first.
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
    // SIGSTOP takes effect some time after kill returns; WUNTRACED makes waitpid report the stop,
    // and only then is it certain that no further answer is sent.
    if (waitpid(server_, &status, WUNTRACED | WNOHANG) == server_ && WIFSTOPPED(status)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace test_support
