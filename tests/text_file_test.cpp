// TextFile on real files, pipes and a pseudo-terminal, in this process. Every test starts with
// result code 0 and reads and resets the code itself.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/io_result.hpp"
#include "runtime/standard_files.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number_io.hpp"
#include "tests/support/text_file_fixture.hpp"

namespace {

using runtime::FileMode;
using runtime::IoResultCode;
using runtime::TextFile;
using test_support::Pipe;
using test_support::ReadAtLeast;
using test_support::RecordBytes;
using test_support::TextFileTest;
using test_support::Unread;

// The mode of a zeroed record, as NeverBound() makes it, and also the mode Bind leaves behind when
// the name is too long.
constexpr auto kNeverBound = static_cast<FileMode>(0);

// Asks for the descriptor flags only, which fails for a closed handle and has no effect on an open
// one.
bool HandleIsOpen(int handle) {
  return fcntl(handle, F_GETFD) != -1;
}

// Restores a signal's disposition when the test ends.
class SignalDisposition {
 public:
  // signal() returns the handler it replaces, which is kept so that the destructor can put it
  // back.
  SignalDisposition(int signal, sighandler_t handler)
      : signal_(signal), previous_(::signal(signal, handler)) {}
  ~SignalDisposition() { ::signal(signal_, previous_); }

 private:
  int signal_;
  sighandler_t previous_;
};

// Lowers a resource limit for the span of the test.
class ResourceLimit {
 public:
  // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise the
  // soft one again without privileges.
  ResourceLimit(int resource, rlim_t soft) : resource_(resource) {
    getrlimit(resource, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = soft;
    if (setrlimit(resource, &lowered) != 0) ADD_FAILURE() << "setrlimit failed";
  }
  ~ResourceLimit() { setrlimit(resource_, &previous_); }

 private:
  int resource_;
  rlimit previous_;
};

// A pseudo-terminal in raw mode, so that what is written to the slave reaches the master
// unchanged.
class PseudoTerminal {
 public:
  // Raw mode switches off output processing, which would otherwise turn a line feed into carriage
  // return and line feed and upset the byte counts the tests expect. The slave stays open here, so
  // the terminal keeps these attributes while a record opens and closes it by name.
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    slavePath_ = ptsname(master_);
    slave_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
    termios attributes;
    tcgetattr(slave_, &attributes);
    cfmakeraw(&attributes);
    tcsetattr(slave_, TCSANOW, &attributes);
  }
  // Members are destroyed after this body, so SIGHUP is still ignored while the master is closed.
  // After a failed set-up a handle may be -1, and closing that merely fails.
  ~PseudoTerminal() {
    close(slave_);
    close(master_);
  }

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slavePath() const { return slavePath_; }

 private:
  // Opening the slave by name without O_NOCTTY may make it this process's controlling terminal;
  // its hang-up must not end the test.
  SignalDisposition hangUp_{SIGHUP, SIG_IGN};
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

// --- Result codes -----------------------------------------------------------------------------

TEST(MapOsErrorTest, TurnsErrorNumbersIntoResultCodes) {
  // Numbers that share a code stand together. EPERM and EACCES are easily confused: EACCES becomes
  // 5, while EPERM is among those that keep their own number, 1. The codes expected for the
  // unchanged numbers are the Linux values.
  const struct {
    int number;
    std::uint16_t code;
  } cases[] = {
      {0, 0},
      {ENOENT, 2},
      {ENAMETOOLONG, 3},
      {ENFILE, 4},
      {EMFILE, 4},
      {EACCES, 5},
      {EEXIST, 5},
      {EISDIR, 5},
      {EROFS, 5},
      {ENOTEMPTY, 5},
      {EBADF, 6},
      {EINTR, 101},
      {EIO, 101},
      {EAGAIN, 101},
      {ENOSPC, 101},
      {EPIPE, 101},
      {ENOMEM, 217},
      {EFAULT, 217},
      {EINVAL, 218},
      // Any other number passes through unchanged.
      {ENOTDIR, 20},
      {EPERM, 1},
      {EXDEV, 18},
      {ETXTBSY, 26},
      {EFBIG, 27},
      {ELOOP, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::MapOsError(c.number), c.code) << "errno " << c.number;
  }
}

// --- States -----------------------------------------------------------------------------------

enum class State { NeverBound, Closed, Input, Output };
// Each value is one column of the state table below. A new one needs a case in NameOf and in
// Perform, and a row for each State.
enum class Operation {
  OpenForReading,
  OpenForWriting,
  OpenForOverwriting,
  Truncate,
  Close,
  WriteText,
  Flush,
  StartRead,
  Bind
};

const char* NameOf(Operation operation) {
  switch (operation) {
    case Operation::OpenForReading:
      return "OpenForReading";
    case Operation::OpenForWriting:
      return "OpenForWriting";
    case Operation::OpenForOverwriting:
      return "OpenForOverwriting";
    case Operation::Truncate:
      return "Truncate";
    case Operation::Close:
      return "Close";
    case Operation::WriteText:
      return "WriteText";
    case Operation::Flush:
      return "Flush";
    case Operation::StartRead:
      return "StartRead";
    case Operation::Bind:
      return "Bind";
  }
  // Reached only for a value outside the enumeration, as each case above returns.
  return "?";
}

// Runs one operation with harmless arguments. Only Bind uses the name, and the outcome is read
// from the record and the result code, so the answer of StartRead is dropped.
void Perform(Operation operation, TextFile& file, const std::string& name) {
  switch (operation) {
    case Operation::OpenForReading:
      return runtime::OpenForReading(file);
    case Operation::OpenForWriting:
      return runtime::OpenForWriting(file);
    case Operation::OpenForOverwriting:
      return runtime::OpenForOverwriting(file);
    case Operation::Truncate:
      return runtime::Truncate(file);
    case Operation::Close:
      return runtime::Close(file);
    case Operation::WriteText:
      // A single byte without padding fits into the empty buffer of a freshly opened record, so
      // this row tests the state check and not a write-out.
      return runtime::WriteText(file, "z", 0);
    case Operation::Flush:
      return runtime::Flush(file);
    case Operation::StartRead:
      runtime::StartRead(file);
      return;
    case Operation::Bind:
      return runtime::Bind(file, name);
  }
}

using StateTableTest = TextFileTest;

// Covers the four states times nine operations. The refusals follow a pattern: opening an unbound
// record gives 102, using a record that is not open gives 103, reading from an output record gives
// 104 and writing to an input record gives 105. Bind succeeds from every state.
TEST_F(StateTableTest, EachOperationInEachState) {
  const struct {
    State from;
    Operation operation;
    FileMode to;
    std::uint16_t code;
  } transitions[] = {
      {State::NeverBound, Operation::OpenForReading, kNeverBound, 102},
      {State::NeverBound, Operation::OpenForWriting, kNeverBound, 102},
      {State::NeverBound, Operation::OpenForOverwriting, kNeverBound, 102},
      {State::NeverBound, Operation::Truncate, kNeverBound, 103},
      {State::NeverBound, Operation::Close, kNeverBound, 103},
      {State::NeverBound, Operation::WriteText, kNeverBound, 103},
      {State::NeverBound, Operation::Flush, kNeverBound, 103},
      {State::NeverBound, Operation::StartRead, kNeverBound, 103},
      {State::NeverBound, Operation::Bind, FileMode::Closed, 0},
      {State::Closed, Operation::OpenForReading, FileMode::Input, 0},
      {State::Closed, Operation::OpenForWriting, FileMode::Output, 0},
      {State::Closed, Operation::OpenForOverwriting, FileMode::Output, 0},
      {State::Closed, Operation::Truncate, FileMode::Closed, 103},
      {State::Closed, Operation::Close, FileMode::Closed, 103},
      {State::Closed, Operation::WriteText, FileMode::Closed, 103},
      {State::Closed, Operation::Flush, FileMode::Closed, 103},
      {State::Closed, Operation::StartRead, FileMode::Closed, 103},
      {State::Closed, Operation::Bind, FileMode::Closed, 0},
      {State::Input, Operation::OpenForReading, FileMode::Input, 0},
      {State::Input, Operation::OpenForWriting, FileMode::Output, 0},
      {State::Input, Operation::OpenForOverwriting, FileMode::Output, 0},
      {State::Input, Operation::Truncate, FileMode::Input, 105},
      {State::Input, Operation::Close, FileMode::Closed, 0},
      {State::Input, Operation::WriteText, FileMode::Input, 105},
      {State::Input, Operation::Flush, FileMode::Input, 105},
      {State::Input, Operation::StartRead, FileMode::Input, 0},
      {State::Input, Operation::Bind, FileMode::Closed, 0},
      {State::Output, Operation::OpenForReading, FileMode::Input, 0},
      {State::Output, Operation::OpenForWriting, FileMode::Output, 0},
      {State::Output, Operation::OpenForOverwriting, FileMode::Output, 0},
      {State::Output, Operation::Truncate, FileMode::Output, 0},
      {State::Output, Operation::Close, FileMode::Closed, 0},
      {State::Output, Operation::WriteText, FileMode::Output, 0},
      {State::Output, Operation::Flush, FileMode::Output, 0},
      {State::Output, Operation::StartRead, FileMode::Output, 104},
      {State::Output, Operation::Bind, FileMode::Closed, 0},
  };
  const std::string path = scratch.PathOf("data.txt");
  for (const auto& t : transitions) {
    SCOPED_TRACE(::testing::Message()
                 << "from state " << static_cast<int>(t.from) << ", " << NameOf(t.operation));
    // Written anew in each round, because rounds that open the file for writing empty it.
    scratch.Write("data.txt", "12\n");
    TextFile file = NeverBound();
    if (t.from != State::NeverBound) runtime::Bind(file, path);
    if (t.from == State::Input) runtime::OpenForReading(file);
    if (t.from == State::Output) runtime::OpenForWriting(file);
    ASSERT_EQ(IoResultCode, 0);
    // This is 0 for a zeroed record, -1 for a closed one and a real handle for an open one. It
    // must be taken before the operation, since Close and Bind overwrite the field.
    const int handleBefore = file.handle;
    const std::string before = RecordBytes(file);

    Perform(t.operation, file, path);

    EXPECT_EQ(file.mode, t.to);
    EXPECT_EQ(IoResultCode, t.code);
    // An operation that refuses leaves the record exactly as it was.
    if (t.code != 0) {
      // Comparing the raw bytes also covers the buffer, the name and the hooks, which the single
      // checks above do not look at.
      EXPECT_EQ(RecordBytes(file), before);
    }
    if (t.operation == Operation::Close && t.code == 0) {
      EXPECT_EQ(file.handle, -1);
      EXPECT_EQ(file.cursor, 0);
      EXPECT_EQ(file.filled, 0);
      // The handle number comes from before the call, as the record no longer knows it. This tells
      // a real close from a mere reset of the field.
      EXPECT_FALSE(HandleIsOpen(handleBefore));
    }
    if (t.operation == Operation::Bind) {
      EXPECT_EQ(file.handle, -1);
      EXPECT_STREQ(file.name, path.c_str());
      // The comparison skips the 0 of a zeroed record and the -1 of a closed one, so the test
      // process keeps its own standard input.
      if (handleBefore > 2) close(handleBefore);  // Bind forgets an open handle
    }
    // Close does nothing while a code is pending, so the code is cleared before it, and once more
    // after it for the next round.
    IoResultCode = 0;
    if (file.mode == FileMode::Input || file.mode == FileMode::Output) runtime::Close(file);
    IoResultCode = 0;
  }
}

TEST_F(StateTableTest, BindSetsUpAClosedRecordWithLineFeedLineEnd) {
  TextFile file = NeverBound();
  // A pattern other than zero shows that Bind sets the fields itself and does not rely on a
  // cleared record.
  std::memset(&file, 0x5A, sizeof file);
  runtime::Bind(file, "cnt.dat");
  EXPECT_EQ(file.mode, FileMode::Closed);
  EXPECT_EQ(file.handle, -1);
  // The buffer size behind the byte counts in the flush and width tests below.
  EXPECT_EQ(file.capacity, 256);
  EXPECT_STREQ(file.name, "cnt.dat");
  // The line end is stored with its length in front: one byte, then the line feed.
  EXPECT_EQ(file.lineEnd[0], 1);
  EXPECT_EQ(file.lineEnd[1], 10);
  EXPECT_EQ(IoResultCode, 0);
}

// Our own choice: a name that does not fit is not cut down to what might be another file's name.
TEST_F(StateTableTest, NameLongerThan255BytesLeavesTheRecordUnbound) {
  // Cut to 255 bytes, this name would be that of a file in the scratch directory.
  const std::string filler(256 - scratch.PathOf("").size(), 'f');
  // Starts as a properly bound record, so the check below shows that the failed Bind takes the
  // earlier binding away.
  TextFile tooLong = BoundTo("ignored");
  runtime::Bind(tooLong, scratch.PathOf(filler));
  EXPECT_EQ(tooLong.mode, kNeverBound);
  runtime::OpenForReading(tooLong);
  EXPECT_EQ(IoResultCode, 102);
  // Without this the next open would do nothing and the old 102 would pass for its result.
  IoResultCode = 0;
  runtime::OpenForWriting(tooLong);
  EXPECT_EQ(IoResultCode, 102);
  // The filler is one repeated letter, so dropping its first byte gives the same name as cutting
  // off its last. This is the file that a shortened name would have created.
  EXPECT_FALSE(scratch.Exists(filler.substr(1)));

  IoResultCode = 0;
  TextFile longest = NeverBound();
  // The longest name that fits. Reading it back as a C string also shows that it is still
  // terminated.
  runtime::Bind(longest, std::string(255, 'a'));
  EXPECT_EQ(longest.mode, FileMode::Closed);
  EXPECT_EQ(std::string(longest.name), std::string(255, 'a'));
}

// --- Opening ----------------------------------------------------------------------------------

using OpenTest = TextFileTest;

TEST_F(OpenTest, FailedOpensLeaveTheCodeAndAClosedRecordThatKeepsItsName) {
  scratch.Write("plain", "x");
  ASSERT_EQ(mkdir(scratch.PathOf("directory").c_str(), 0755), 0);
  // A missing file or parent gives 2. A plain file used as a directory gives ENOTDIR, which passes
  // through as 20. A directory opened for writing gives EISDIR, which becomes 5; opening one for
  // reading succeeds and has its own test.
  const struct {
    const char* name;
    bool forWriting;
    std::uint16_t code;
  } cases[] = {
      {"missing.dat", false, 2},    {"missing/cur.dat", false, 2}, {"missing/cur.dat", true, 2},
      {"plain/cur.dat", false, 20}, {"plain/cur.dat", true, 20},   {"directory", true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.name << (c.forWriting ? " for writing" : ""));
    TextFile file = BoundTo(c.name);
    if (c.forWriting) {
      runtime::OpenForWriting(file);
    } else {
      runtime::OpenForReading(file);
    }
    EXPECT_EQ(IoResultCode, c.code);
    EXPECT_EQ(file.mode, FileMode::Closed);
    EXPECT_EQ(file.handle, -1);
    EXPECT_EQ(std::string(file.name), scratch.PathOf(c.name));
    EXPECT_EQ(file.lineEnd[1], 10);
    IoResultCode = 0;
    // Answers 103, as for any closed record, so the failed open left nothing half open.
    runtime::Close(file);
    EXPECT_EQ(IoResultCode, 103);
    IoResultCode = 0;
  }
  // The record can be opened again once the file is there.
  TextFile file = BoundTo("late.dat");
  // The failed open comes first on purpose: the same record, not bound again, must then open the
  // file.
  runtime::OpenForReading(file);
  EXPECT_EQ(IoResultCode, 2);
  IoResultCode = 0;
  scratch.Write("late.dat", "9");
  runtime::OpenForReading(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(Unread(file), "9");
  runtime::Close(file);
}

TEST_F(OpenTest, NoHandleLeftGivesCode4) {
  scratch.Write("cnt.dat", "1");
  TextFile file = BoundTo("cnt.dat");
  // open() hands out the lowest free number, so all numbers below this one are in use.
  const int lowestFree = open("/dev/null", O_RDONLY);
  close(lowestFree);
  {
    // The limit is one above the highest number allowed. If the lowest free handle is 5, a limit
    // of 5 permits 0 to 4, all taken, and the next open fails with EMFILE. The block ends before
    // the checks so that they run under the normal limit.
    ResourceLimit handles(RLIMIT_NOFILE, lowestFree);
    runtime::OpenForReading(file);
  }
  EXPECT_EQ(IoResultCode, 4);
  EXPECT_EQ(file.mode, FileMode::Closed);
}

TEST_F(OpenTest, UnreadableFileGivesCode5) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  scratch.Write("cnt.dat", "1");
  chmod(scratch.PathOf("cnt.dat").c_str(), 0);
  TextFile file = BoundTo("cnt.dat");
  runtime::OpenForReading(file);
  EXPECT_EQ(IoResultCode, 5);
  EXPECT_EQ(file.mode, FileMode::Closed);
}

TEST_F(OpenTest, DirectoryOpensForReadingAndTheFirstReadGivesCode5) {
  TextFile file = NeverBound();
  runtime::Bind(file, scratch.path());
  runtime::OpenForReading(file);
  ASSERT_EQ(IoResultCode, 0);
  EXPECT_EQ(file.mode, FileMode::Input);
  // Linux opens a directory for reading but refuses to read it with EISDIR. StartRead still
  // answers true, since the record is in the right state; the failure shows in the result code and
  // the empty buffer.
  EXPECT_TRUE(runtime::StartRead(file));
  EXPECT_EQ(IoResultCode, 5);
  EXPECT_EQ(file.filled, 0);
  EXPECT_EQ(file.cursor, 0);
  IoResultCode = 0;
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
}

TEST_F(OpenTest, CreatedFileGets0666LessTheUmask) {
  // Both functions must create files alike. The loop variable hides the system's open() inside the
  // loop.
  for (const auto open : {runtime::OpenForWriting, runtime::OpenForOverwriting}) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}}) {
      const mode_t previous = umask(mask);
      TextFile file = BoundTo("cur.dat");
      open(file);
      // The umask belongs to the whole process, so it is put back straight after the open.
      umask(previous);
      EXPECT_EQ(IoResultCode, 0);
      EXPECT_EQ(file.mode, FileMode::Output);
      // With umask 027, for example, 0666 becomes 0640.
      EXPECT_EQ(scratch.Permissions("cur.dat"), 0666 & ~mask) << "umask " << mask;
      runtime::Close(file);
      // The next round must create the file again, because an existing one would keep its old
      // permissions.
      scratch.Remove("cur.dat");
    }
  }
}

TEST_F(OpenTest, ExistingFileKeepsItsPermissionsAndIsEmptyRightAfterTheOpen) {
  scratch.Write("cur.dat", "12345\n");
  // A mode that the usual umasks do not produce, so a file that was replaced by a new one would be
  // noticed.
  chmod(scratch.PathOf("cur.dat").c_str(), 0604);
  TextFile file = BoundTo("cur.dat");
  runtime::OpenForWriting(file);
  EXPECT_EQ(IoResultCode, 0);
  // Read before Close, which shows that the open itself empties the file.
  EXPECT_EQ(scratch.Read("cur.dat"), "");
  EXPECT_EQ(scratch.Permissions("cur.dat"), 0604u);
  runtime::Close(file);
}

// Overwriting: the old bytes stay until the new ones go over them, and Truncate cuts off what is
// left of them after the bytes written, however they reached the file.
TEST_F(OpenTest, OverwritingKeepsTheFileUntilTruncateCutsItAfterTheBytesWritten) {
  scratch.Write("cur.dat", "12345\n");
  chmod(scratch.PathOf("cur.dat").c_str(), 0604);
  struct stat before;
  stat(scratch.PathOf("cur.dat").c_str(), &before);
  TextFile file = BoundTo("cur.dat");
  runtime::OpenForOverwriting(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(scratch.Read("cur.dat"), "12345\n");
  runtime::WriteText(file, "-1\n", 0);
  runtime::Flush(file);
  // The three bytes written cover "123", and the old "45" and line feed remain behind them.
  EXPECT_EQ(scratch.Read("cur.dat"), "-1\n45\n");
  // Still in the buffer when Truncate is called. Truncate has to write it out first and then cut
  // at four bytes, three flushed earlier and this one.
  runtime::WriteText(file, "x", 0);
  runtime::Truncate(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(file.cursor, 0);
  EXPECT_EQ(scratch.Read("cur.dat"), "-1\nx");
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(scratch.Read("cur.dat"), "-1\nx");
  struct stat after;
  stat(scratch.PathOf("cur.dat").c_str(), &after);
  // The same inode means that the file was changed in place and not replaced by another of the
  // same name.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(scratch.Permissions("cur.dat"), 0604u);

  // Reopened, nothing written: Truncate empties the file.
  runtime::OpenForOverwriting(file);
  // No byte was written since this open, so the cut is at length 0. The count starts afresh with
  // each open.
  runtime::Truncate(file);
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(scratch.Read("cur.dat"), "");
}

TEST_F(OpenTest, ReopeningForWritingWritesPendingBytesThenTruncates) {
  // A pipe keeps what it was given, so it can show that the second open wrote the pending bytes
  // out. A disk file cannot, as the truncation removes them at once.
  Pipe pipe;
  TextFile piped = NeverBound();
  runtime::Bind(piped, pipe.WriteEndPath());
  runtime::OpenForWriting(piped);
  runtime::WriteText(piped, "abc", 0);
  runtime::OpenForWriting(piped);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(pipe.Take(), "abc");
  EXPECT_EQ(piped.mode, FileMode::Output);
  EXPECT_EQ(piped.cursor, 0);
  runtime::Close(piped);

  TextFile file = BoundTo("cur.dat");
  runtime::OpenForWriting(file);
  runtime::WriteText(file, "abc", 0);
  runtime::OpenForWriting(file);
  // Empty whether "abc" was dropped or written and cut off; the pipe above tells the two apart.
  EXPECT_EQ(scratch.Read("cur.dat"), "");
  runtime::WriteText(file, "x", 0);
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(scratch.Read("cur.dat"), "x");
}

// --- When output reaches the OS ---------------------------------------------------------------

using FlushRuleTest = TextFileTest;

TEST_F(FlushRuleTest, PipeReceivesFullBuffersOnlyWhenOneMoreByteComes) {
  Pipe pipe;
  TextFile file = NeverBound();
  runtime::Bind(file, pipe.WriteEndPath());
  runtime::OpenForWriting(file);
  ASSERT_EQ(IoResultCode, 0);
  // With this copy gone the record is the last writer, so AtEnd below can turn true once Close
  // releases its handle.
  pipe.CloseWriteEnd();  // the record holds its own handle on the pipe
  EXPECT_EQ(file.onFlush, nullptr);

  // Exactly one full buffer, which stays in the record until another byte needs room.
  runtime::WriteText(file, std::string(256, 'a'), 0);
  EXPECT_EQ(pipe.Take(), "");
  EXPECT_EQ(file.cursor, 256);
  runtime::WriteLineEnd(file);  // no flush hook: stays pending
  EXPECT_EQ(pipe.Take(), std::string(256, 'a'));
  EXPECT_EQ(file.cursor, 1);

  runtime::WriteText(file, std::string(600, 'b'), 0);  // crosses two boundaries
  // The pending line feed and 600 letters make 601 bytes. Two buffers of 256 go out, the first
  // holding the line feed and 255 letters, and 601 - 512 = 89 letters stay.
  EXPECT_EQ(pipe.Take(), "\n" + std::string(255 + 256, 'b'));
  EXPECT_EQ(file.cursor, 89);
  runtime::Flush(file);
  EXPECT_EQ(pipe.Take(), std::string(89, 'b'));
  EXPECT_EQ(file.mode, FileMode::Output);

  runtime::WriteText(file, "tail", 0);
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(pipe.Take(), "tail");
  EXPECT_TRUE(pipe.AtEnd());  // Close released the handle
}

TEST_F(FlushRuleTest, DiskFileReceivesItsBytesAtClose) {
  TextFile file = BoundTo("cur.dat");
  runtime::OpenForWriting(file);
  EXPECT_EQ(file.onFlush, nullptr);
  runtime::WriteText(file, "5", 0);
  runtime::WriteLineEnd(file);
  // Neither the text nor the line end has reached the file, since a disk file has no flush hook.
  EXPECT_EQ(scratch.Read("cur.dat"), "");
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(scratch.Read("cur.dat"), "5\n");
}

TEST_F(FlushRuleTest, TerminalReceivesEachLineAtItsLineEnd) {
  PseudoTerminal terminal;
  TextFile file = NeverBound();
  // Bound by path, so that opening the record has to find out by itself that this is a terminal.
  runtime::Bind(file, terminal.slavePath());
  runtime::OpenForWriting(file);
  ASSERT_EQ(IoResultCode, 0);
  EXPECT_EQ(file.onFlush, runtime::WriteOutBuffer);

  runtime::WriteText(file, "first line", 0);
  EXPECT_EQ(file.cursor, 10);  // nothing handed to the OS yet
  runtime::WriteLineEnd(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(file.cursor, 0);
  // The ten letters and the line feed. Waiting for a count with a deadline allows for the terminal
  // passing the bytes on a little later.
  EXPECT_EQ(ReadAtLeast(terminal.master(), 11), "first line\n");

  runtime::WriteText(file, "second", 0);
  runtime::WriteLineEnd(file);
  EXPECT_EQ(ReadAtLeast(terminal.master(), 7), "second\n");
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 0);
}

TEST_F(FlushRuleTest, OnlyTerminalsGetAFlushHookAndTheAnswerIsTakenOnce) {
  PseudoTerminal terminal;
  Pipe pipe;
  // A terminal gets the hook, while a pipe and a handle that is not open count as no terminal.
  const struct {
    int handle;
    bool hook;
  } cases[] = {
      {terminal.slave(), true}, {pipe.writeEnd(), false}, {1000, false},  // not open
  };
  for (const auto& c : cases) {
    TextFile file = NeverBound();
    IoResultCode = 77;  // set-up looks at no code and leaves it as it is
    // These records borrow handles that belong to the terminal and the pipe. They are not closed
    // here, because Close would release handles above 2.
    runtime::SetUpStandardFile(file, FileMode::Output, c.handle);
    EXPECT_EQ(IoResultCode, 77);
    EXPECT_EQ(file.mode, FileMode::Output);
    EXPECT_EQ(file.handle, c.handle);
    EXPECT_EQ(file.onTransfer, runtime::WriteOutBuffer);
    EXPECT_EQ(file.onFlush, c.hook ? runtime::WriteOutBuffer : nullptr) << c.handle;
    EXPECT_EQ(file.name[0], 0);
  }
  IoResultCode = 0;
  TextFile input = NeverBound();
  runtime::SetUpStandardFile(input, FileMode::Input, terminal.slave());
  // A terminal read from gets the refill function but no flush hook, as that serves output alone.
  EXPECT_EQ(input.onTransfer, runtime::RefillBuffer);
  EXPECT_EQ(input.onFlush, nullptr);
}

// --- WriteText --------------------------------------------------------------------------------

using WriteTextTest = TextFileTest;

TEST_F(WriteTextTest, WidthAddsLeadingBlanksOnlyWhenWiderThanTheText) {
  // Width 5 puts three blanks before the two letters; a width of 2 or less adds none and never
  // shortens the text. At the last width, subtracting the text length would no longer fit in 32
  // bits.
  const struct {
    std::int32_t width;
    const char* written;
  } cases[] = {
      {5, "   ab"}, {3, " ab"}, {2, "ab"}, {1, "ab"}, {0, "ab"}, {-3, "ab"}, {-2147483647, "ab"},
  };
  for (const auto& c : cases) {
    TextFile file = BoundTo("out.txt");
    runtime::OpenForWriting(file);
    runtime::WriteText(file, "ab", c.width);
    runtime::Close(file);
    EXPECT_EQ(IoResultCode, 0);
    EXPECT_EQ(scratch.Read("out.txt"), c.written) << "width " << c.width;
  }
}

TEST_F(WriteTextTest, BlanksCrossingTheBufferBoundaryArriveInOrder) {
  Pipe pipe;
  TextFile file = NeverBound();
  runtime::SetUpStandardFile(file, FileMode::Output, pipe.writeEnd());
  runtime::WriteText(file, std::string(250, 'y'), 0);
  // Of the 18 blanks, 6 complete the first 256 bytes and push them out. The other 12 and the two
  // letters make the 14 bytes pending.
  runtime::WriteText(file, "ab", 20);  // 18 blanks: 6 fill the buffer, 12 follow
  EXPECT_EQ(pipe.Take(), std::string(250, 'y') + std::string(6, ' '));
  EXPECT_EQ(file.cursor, 14);
  // 14 pending bytes and 600 blanks make 614. The first buffer takes 242 of the blanks, the second
  // 256, and 102 are left for the Flush.
  runtime::WriteText(file, "", 600);  // blanks alone, over two whole buffers
  EXPECT_EQ(pipe.Take(), std::string(12, ' ') + "ab" + std::string(242 + 256, ' '));
  runtime::Flush(file);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(pipe.Take(), std::string(102, ' '));
}

// --- A pending code ---------------------------------------------------------------------------

using PendingCodeTest = TextFileTest;

TEST_F(PendingCodeTest, OperationsDoNothingWhileACodeIsPending) {
  Pipe pipe;
  // Longer than one buffer, so that 44 bytes are still unread in the file after the first refill
  // and a forbidden second one would move the file position.
  scratch.Write("in.txt", std::string(300, '1'));

  TextFile unopened = BoundTo("new.txt");
  TextFile output = NeverBound();
  runtime::Bind(output, pipe.WriteEndPath());
  runtime::OpenForWriting(output);
  runtime::WriteText(output, "pending", 0);
  TextFile input = BoundTo("in.txt");
  runtime::OpenForReading(input);
  runtime::StartRead(input);
  input.cursor = input.filled;  // used up: the next StartRead would refill
  ASSERT_EQ(IoResultCode, 0);

  // Each operation meets an unopened, an output and an input record, so among them are calls that
  // would succeed without the pending code. The text of 300 bytes would force a write-out, and
  // StartRead must answer false.
  const std::function<void(TextFile&)> operations[] = {
      runtime::OpenForReading,
      runtime::OpenForWriting,
      runtime::OpenForOverwriting,
      runtime::Truncate,
      runtime::Close,
      runtime::Flush,
      [](TextFile& file) { runtime::WriteText(file, std::string(300, 'w'), 5); },
      [](TextFile& file) { EXPECT_FALSE(runtime::StartRead(file)); },
  };
  for (TextFile* file : {&unopened, &output, &input}) {
    for (std::size_t i = 0; i < std::size(operations); ++i) {
      SCOPED_TRACE(::testing::Message() << file->name << ", operation " << i);
      const std::string before = RecordBytes(*file);
      // Set again in each round, so that a round does not depend on what the one before left.
      IoResultCode = 77;
      operations[i](*file);
      EXPECT_EQ(IoResultCode, 77);
      EXPECT_EQ(RecordBytes(*file), before);
    }
  }
  EXPECT_FALSE(scratch.Exists("new.txt"));
  EXPECT_EQ(pipe.Take(), "");
  // Where the first refill of 256 bytes ended.
  EXPECT_EQ(lseek(input.handle, 0, SEEK_CUR), 256);  // no further read

  // Bind alone still works, and leaves the code for the check to take.
  runtime::Bind(unopened, "other.txt");
  EXPECT_EQ(IoResultCode, 77);
  EXPECT_EQ(unopened.mode, FileMode::Closed);
  EXPECT_STREQ(unopened.name, "other.txt");

  IoResultCode = 0;
  // The pending text survived all the ignored calls and goes out now that the code is cleared.
  runtime::Close(output);
  runtime::Close(input);
  EXPECT_EQ(pipe.Take(), "pending");
}

// --- Standard handles -------------------------------------------------------------------------

// Puts a handle of the test process somewhere else for the span of a test.
class RedirectedHandle {
 public:
  // Flushing first sends text that stdio still holds to the old target. The original is duplicated
  // before dup2 replaces it, so it can be brought back.
  RedirectedHandle(int handle, int target) : handle_(handle), saved_(dup(handle)) {
    fflush(nullptr);
    dup2(target, handle);
  }
  ~RedirectedHandle() {
    // What was printed during the redirection goes to the temporary target before the handle is
    // put back. Left in the buffer, it would come out at the original one.
    fflush(nullptr);
    dup2(saved_, handle_);
    close(saved_);
  }

 private:
  int handle_;
  int saved_;
};

using StandardHandleTest = TextFileTest;

TEST_F(StandardHandleTest, EmptyNameReadsHandle0AndWritesHandle1AndClosesNeither) {
  scratch.Write("stdin.txt", "from handle 0");
  const int input = open(scratch.PathOf("stdin.txt").c_str(), O_RDONLY);
  Pipe pipe;
  // Results are collected here and checked after the block, since a failure message printed while
  // handle 1 is redirected would end up in the pipe.
  std::string read;
  int readHandle = -1;
  int writeHandle = -1;
  int handleAfterClose = -1;
  bool open0 = false;
  bool open1 = false;
  std::uint16_t readCode = 0;
  std::uint16_t writeCode = 0;
  {
    RedirectedHandle in(0, input);
    RedirectedHandle out(1, pipe.writeEnd());
    TextFile file = NeverBound();
    runtime::Bind(file, "");
    runtime::OpenForReading(file);
    readHandle = file.handle;
    read = Unread(file);
    runtime::Close(file);
    readCode = IoResultCode;
    // Asked inside the block, as the end of the redirection would open the handle again and hide a
    // close.
    open0 = HandleIsOpen(0);

    runtime::OpenForWriting(file);
    writeHandle = file.handle;
    runtime::WriteText(file, "to handle 1", 0);
    runtime::Close(file);
    writeCode = IoResultCode;
    open1 = HandleIsOpen(1);
    handleAfterClose = file.handle;
  }
  close(input);
  EXPECT_EQ(readHandle, 0);
  EXPECT_EQ(read, "from handle 0");
  EXPECT_EQ(readCode, 0);
  EXPECT_TRUE(open0);
  EXPECT_EQ(writeHandle, 1);
  EXPECT_EQ(writeCode, 0);
  EXPECT_TRUE(open1);
  EXPECT_EQ(handleAfterClose, 1);  // a standard handle stays in the record
  EXPECT_EQ(pipe.Take(), "to handle 1");
}

TEST_F(StandardHandleTest, NamedFileThatLandsOnHandle0IsNotClosed) {
  scratch.Write("cnt.dat", "3");
  const int saved = dup(0);
  // Frees the lowest number, so that the next open in this process returns 0.
  close(0);
  TextFile file = BoundTo("cnt.dat");
  runtime::OpenForReading(file);
  const int handle = file.handle;
  runtime::Close(file);
  // Must come before dup2, which fills handle 0 again whether or not Close left it open.
  const bool stillOpen = HandleIsOpen(0);
  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(file.mode, FileMode::Closed);
}

TEST_F(StandardHandleTest, StandardRecordsSharingHandle1KeepSeparateBuffers) {
  Pipe pipe;
  std::string arrived;
  {
    RedirectedHandle out(1, pipe.writeEnd());
    // Called during the redirection, because set-up decides on the flush hook from what the handle
    // refers to at that moment.
    runtime::SetUpStandardFiles();
    runtime::WriteText(runtime::StandardOutput, "progress ", 0);
    runtime::WriteText(runtime::ReportOutput, "report ", 0);
    // The report is written second but flushed first, and arrives first. With one common buffer
    // the order of writing would have won.
    runtime::Flush(runtime::ReportOutput);
    runtime::Flush(runtime::StandardOutput);
  }
  EXPECT_EQ(IoResultCode, 0);
  EXPECT_EQ(pipe.Take(), "report progress ");
  const struct {
    const TextFile* file;
    int handle;
    FileMode mode;
  } records[] = {
      {&runtime::StandardInput, 0, FileMode::Input},
      {&runtime::StandardOutput, 1, FileMode::Output},
      {&runtime::ErrorOutput, 2, FileMode::Output},
      {&runtime::ReportOutput, 1, FileMode::Output},
      {&runtime::DiagnosticOutput, 2, FileMode::Output},
  };
  for (const auto& r : records) {
    EXPECT_EQ(r.file->handle, r.handle);
    EXPECT_EQ(r.file->mode, r.mode);
    EXPECT_EQ(r.file->lineEnd[0], 1);
    EXPECT_EQ(r.file->lineEnd[1], 10);
  }
}

// --- Failed write-outs ------------------------------------------------------------------------

// The bytes pending at a failed write-out are dropped, and Close still releases the handle.
void ExpectFailedWriteOuts(TextFile& file) {
  const int handle = file.handle;
  // Close leaves handles 0 to 2 open, so the last check would fail for one of them.
  ASSERT_GT(handle, 2);
  // Fits into the buffer, so nothing fails before the Flush.
  runtime::WriteText(file, std::string(200, 'a'), 0);
  runtime::Flush(file);
  EXPECT_EQ(IoResultCode, 101);
  EXPECT_EQ(file.cursor, 0);
  // A failed write-out does not close the record; it can still take text once the code is cleared.
  EXPECT_EQ(file.mode, FileMode::Output);

  // With 101 still pending, WriteText and Close would do nothing and the handle would stay open.
  IoResultCode = 0;
  runtime::WriteText(file, "more", 0);
  runtime::Close(file);
  EXPECT_EQ(IoResultCode, 101);
  EXPECT_EQ(file.mode, FileMode::Closed);
  EXPECT_EQ(file.handle, -1);
  EXPECT_EQ(file.cursor, 0);
  EXPECT_FALSE(HandleIsOpen(handle));
}

using WriteOutFailureTest = TextFileTest;

TEST_F(WriteOutFailureTest, HandleOpenOnlyForReading) {
  scratch.Write("read-only", "");
  TextFile file = NeverBound();
  // Writing to this handle fails with EBADF. MapOsError turns that number into 6, yet a failed
  // write-out is expected to give 101.
  runtime::SetUpStandardFile(file, FileMode::Output,
                             open(scratch.PathOf("read-only").c_str(), O_RDONLY));
  ExpectFailedWriteOuts(file);
  EXPECT_EQ(scratch.Read("read-only"), "");
}

TEST_F(WriteOutFailureTest, PipeWithoutReaderWhileBrokenPipeIsIgnored) {
  // By default SIGPIPE would end the test process; ignored, it lets the write fail with EPIPE.
  SignalDisposition brokenPipe(SIGPIPE, SIG_IGN);
  Pipe pipe;
  pipe.CloseReadEnd();
  TextFile file = NeverBound();
  // A duplicate, because the record closes its handle and the Pipe later closes its own.
  runtime::SetUpStandardFile(file, FileMode::Output, dup(pipe.writeEnd()));
  ExpectFailedWriteOuts(file);
}

// After a failed write-out the length of what was written is not known: Truncate cuts nothing,
// also once later write-outs succeed, and leaves 101.
TEST_F(WriteOutFailureTest, TruncateCutsNothingOnceAWriteOutFailed) {
  // Going over the file size limit raises SIGXFSZ, which ends the process unless ignored. The
  // write then fails or stops short instead.
  SignalDisposition fileTooLarge(SIGXFSZ, SIG_IGN);
  scratch.Write("cur.dat", std::string(300, 'o'));
  TextFile file = BoundTo("cur.dat");
  runtime::OpenForOverwriting(file);
  runtime::WriteText(file, std::string(200, 'a'), 0);
  {
    ResourceLimit size(RLIMIT_FSIZE, 150);  // the write of 200 bytes stops at 150
    // Writes the pending bytes out first, and that is where the failure arises. The limit is
    // lifted again before the next attempt.
    runtime::Truncate(file);
  }
  EXPECT_EQ(IoResultCode, 101);
  IoResultCode = 0;
  runtime::WriteText(file, "b", 0);
  // This time "b" is written without trouble, but the earlier failure is remembered and Truncate
  // still gives 101.
  runtime::Truncate(file);
  EXPECT_EQ(IoResultCode, 101);
  // "b" follows the 150 bytes that were taken. With the 149 old bytes after it the file still has
  // its 300 bytes, so nothing was cut.
  EXPECT_EQ(scratch.Read("cur.dat"), std::string(150, 'a') + "b" + std::string(149, 'o'));
  IoResultCode = 0;
  runtime::Close(file);
  // The remembered failure concerns Truncate only; with nothing pending, Close succeeds.
  EXPECT_EQ(IoResultCode, 0);
}

TEST_F(WriteOutFailureTest, WriteThatTheOsTakesOnlyInPart) {
  SignalDisposition fileTooLarge(SIGXFSZ, SIG_IGN);
  TextFile file = BoundTo("cur.dat");
  runtime::OpenForWriting(file);
  {
    // The limit covers the whole helper. Its second text would start at byte 150, right at the
    // limit, so the write-out in Close fails too.
    ResourceLimit size(RLIMIT_FSIZE, 150);  // the write of 200 bytes stops at 150
    ExpectFailedWriteOuts(file);
  }
  EXPECT_EQ(scratch.Read("cur.dat"), std::string(150, 'a'));  // taken bytes stay
}

}  // namespace
