// launch-limiter --status through the real program: the report on a table of directory states,
// with copies really running, and that looking changes nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "status/process_record.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/launch_fixture.hpp"
#include "tests/support/own_world.hpp"
#include "tests/support/pattern.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/status_look.hpp"

namespace {

using namespace test_support;

// The cases of the manual page's RECOVERY as the report names them.
constexpr char kBeforeWrite[] = "while recording, before writing the count";
constexpr char kAfterWrite[] = "while recording, after writing the count";
constexpr char kOutsidePass[] = "while holding the main lock, outside a pass of its wait";
constexpr char kAfterLastRelease[] = "after releasing cur.mutex for the last time";
constexpr char kInsidePass[] =
    "while holding the main lock, inside a pass or giving back before its write";
constexpr char kAfterGivingBack[] = "while giving back, after its write";

constexpr char kHeld[] = "held for \\d+ s";
constexpr char kNoCopies[] = "copies running here: 0";
constexpr char kNoneUnexamined[] = "processes not examined: 0 \\(of other users: 0\\)";
// The tests' world is a process namespace of its own, which they state to be whole.
constexpr char kWholeNamespace[] =
    "process namespace: not the initial one; no copy runs outside it, as "
    "LAUNCH_LIMITER_STATUS_NAMESPACE=whole states";
constexpr char kLocal[] = "file system: local";
constexpr char kCounterStale[] =
    "verdict on cur\\.mutex: stale: no copy of the program can hold it";
constexpr char kMainStale[] = "verdict on base\\.mutex: stale: no copy of the program can hold it";
constexpr char kRemoveCounter[] = "then: rm cur\\.mutex";
constexpr char kRemoveMain[] = "then: rm base\\.mutex";
// The verdict on the main lock that a copy seen reading on holds.
std::string HeldBy(pid_t holder) {
  return "verdict on base\\.mutex: not stale: held by copy " + std::to_string(holder);
}
// While a copy that reads on holds the main lock, cur.mutex is held now and then: by that copy.
constexpr char kCounterMayBeHeld[] =
    "verdict on cur\\.mutex: not stale: a copy of the program may hold it";

std::string Row(const char* row) {
  return std::string("recovery: RECOVERY, killed ") + row;
}

// A pattern for a line that may be missing ("?" before it): the state of a lock that the holder
// takes on every pass, say.
std::string Optional(const std::string& pattern) {
  return "?" + pattern;
}

// Whether every line of output matches its pattern in full, and no line is missing (but an
// optional one) or added.
bool Matches(const std::string& output, const std::vector<std::string>& patterns) {
  if (!output.ends_with("\n")) return false;
  const auto lines = LinesOf(output);
  std::size_t line = 0;
  for (const auto& pattern : patterns) {
    const bool optional = pattern.starts_with("?");
    const bool matched =
        line < lines.size() && Pattern(optional ? pattern.substr(1) : pattern).Matches(lines[line]);
    if (matched) {
      ++line;
    } else if (!optional) {
      return false;
    }
  }
  return line == lines.size();
}

// A state made of files only: no copy runs.
struct FileState {
  const char* name;
  std::map<std::string, std::string> files;  // name and content
  std::vector<std::string> directories;      // names made directories
  std::vector<std::string> expected;         // line patterns
  int status;
};

const FileState kFileStates[] = {
    {"FreshDirectory",
     {},
     {},
     {"limit: missing \\(a launch stops with 2\\)",
      "count: missing, a launch creates it from the limit", "cur\\.mutex: free",
      "base\\.mutex: free", kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      "verdict: no lock is held"},
     2},
    {"LimitOnly",
     {{"cnt.dat", "3\n"}},
     {},
     {"limit: 3", "count: missing, a launch creates it from the limit", "cur\\.mutex: free",
      "base\\.mutex: free", kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      "verdict: no lock is held"},
     0},
    {"CountPresent",
     {{"cnt.dat", "  0x10 rest of line\n"}, {"cur.dat", "-2\n"}},
     {},
     {"limit: 16", "count: -2", "cur\\.mutex: free", "base\\.mutex: free", kNoCopies,
      kNoneUnexamined, kWholeNamespace, kLocal, "verdict: no lock is held"},
     0},
    {"CounterLockLeftBeforeTheCountWasWritten",
     {{"cnt.dat", "3\n"}, {"cur.dat", "3\n"}, {"cur.mutex", ""}},
     {},
     {"limit: 3", "count: 3", std::string("cur\\.mutex: ") + kHeld, "base\\.mutex: free", kNoCopies,
      kNoneUnexamined, kWholeNamespace, kLocal, kCounterStale, Row(kBeforeWrite), kRemoveCounter},
     1},
    {"CounterLockLeftWithAJustCreatedEmptyCount",
     {{"cnt.dat", "3\n"}, {"cur.dat", ""}, {"cur.mutex", ""}},
     {},
     {"limit: 3", "count: 0 \\(empty file\\)", std::string("cur\\.mutex: ") + kHeld,
      "base\\.mutex: free", kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal, kCounterStale,
      Row(kBeforeWrite), kRemoveCounter},
     1},
    {"CounterLockLeftAfterTheCountWasWritten",
     {{"cnt.dat", "3\n"}, {"cur.dat", "2\n"}, {"cur.mutex", ""}},
     {},
     {"limit: 3", "count: 2", std::string("cur\\.mutex: ") + kHeld, "base\\.mutex: free", kNoCopies,
      kNoneUnexamined, kWholeNamespace, kLocal, kCounterStale, Row(kAfterWrite), kRemoveCounter},
     1},
    {"MainLockLeftWithTheCountOneTooLow",
     {{"cnt.dat", "3\n"}, {"cur.dat", "2\n"}, {"base.mutex", ""}},
     {},
     {"limit: 3", "count: 2", "cur\\.mutex: free", std::string("base\\.mutex: ") + kHeld, kNoCopies,
      kNoneUnexamined, kWholeNamespace, kLocal, kMainStale, Row(kOutsidePass), kRemoveMain},
     1},
    {"MainLockLeftWithTheCountRight",
     {{"cnt.dat", "3\n"}, {"cur.dat", "3\n"}, {"base.mutex", ""}},
     {},
     {"limit: 3", "count: 3", "cur\\.mutex: free", std::string("base\\.mutex: ") + kHeld, kNoCopies,
      kNoneUnexamined, kWholeNamespace, kLocal, kMainStale, Row(kAfterLastRelease), kRemoveMain},
     1},
    {"BothLocksLeftWithTheCountOneTooLow",
     {{"cnt.dat", "1\n"}, {"cur.dat", "0\n"}, {"cur.mutex", ""}, {"base.mutex", ""}},
     {},
     {"limit: 1", "count: 0", std::string("cur\\.mutex: ") + kHeld,
      std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      kCounterStale, kMainStale, Row(kInsidePass), kRemoveCounter, kRemoveMain},
     1},
    {"BothLocksLeftWithACountThatTellsNoRow",
     {{"cnt.dat", "5\n"}, {"cur.dat", "1\n"}, {"cur.mutex", ""}, {"base.mutex", ""}},
     {},
     {"limit: 5", "count: 1", std::string("cur\\.mutex: ") + kHeld,
      std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      kCounterStale, kMainStale, Row(kAfterGivingBack), Row(kInsidePass), kRemoveCounter,
      kRemoveMain},
     1},
    // Root reads a file of mode 000, so unreadable files are directories here.
    {"CountUnreadable",
     {{"cnt.dat", "3\n"}, {"base.mutex", ""}},
     {"cur.dat"},
     {"limit: 3", "count: cannot be read \\(a launch stops with 5\\)", "cur\\.mutex: free",
      std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      kMainStale, Row(kAfterLastRelease), Row(kOutsidePass), kRemoveMain},
     3},
    {"LimitUnreadable",
     {{"cur.dat", "1\n"}},
     {"cnt.dat"},
     {"limit: cannot be read \\(a launch stops with 5\\)", "count: 1", "cur\\.mutex: free",
      "base\\.mutex: free", kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      "verdict: no lock is held"},
     2},
    {"CountNotANumber",
     {{"cnt.dat", "3\n"}, {"cur.dat", "12abc\n"}},
     {},
     {"limit: 3", "count: not a whole number \\(a launch stops with 106\\)", "cur\\.mutex: free",
      "base\\.mutex: free", kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      "verdict: no lock is held"},
     2},
    {"LimitNotANumber",
     {{"cnt.dat", "7;x\n"}, {"cur.dat", "1\n"}},
     {},
     {"limit: not a whole number \\(a launch stops with 106\\)", "count: 1", "cur\\.mutex: free",
      "base\\.mutex: free", kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
      "verdict: no lock is held"},
     2},
};

void PrintTo(const FileState& state, std::ostream* out) {
  *out << state.name;
}

class StatusOfFilesTest : public testing::TestWithParam<FileState> {
 protected:
  void SetUp() override { REQUIRE_OWN_WORLD(); }
};

class StatusTest : public testing::Test {
 protected:
  void SetUp() override { REQUIRE_OWN_WORLD(); }
};

TEST_P(StatusOfFilesTest, ReportsTheStateExactly) {
  const FileState& state = GetParam();
  ScratchDirectory directory;
  for (const auto& [name, content] : state.files) directory.Write(name, content);
  for (const auto& name : state.directories) {
    std::filesystem::create_directory(directory.PathOf(name));
  }
  const StatusLook report = RunStatus(directory);
  EXPECT_TRUE(Matches(report.output, state.expected)) << report.output;
  EXPECT_EQ(report.status, state.status) << report.output;
}

INSTANTIATE_TEST_SUITE_P(States, StatusOfFilesTest, testing::ValuesIn(kFileStates),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock's age comes from its file's time.
TEST_F(StatusTest, TellsHowLongALockHasBeenHeld) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  directory.Write("base.mutex", "");
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(directory.PathOf("base.mutex"), anHourAgo);
  const StatusLook report = RunStatus(directory);
  const auto held = Pattern("base\\.mutex: held for (\\d+) s").Search(report.output);
  ASSERT_TRUE(held) << report.output;
  // An hour, give or take the time the run took to start.
  EXPECT_GE(std::stol((*held)[1]), 3600);
  EXPECT_LE(std::stol((*held)[1]), 3600 + 600);
}

// A lock file's time from before 1970 is an hour further off than one from an hour ago: read as
// 64 bits on every processor (a 32-bit record's time would read as one from 2106, ahead of the
// clock).
TEST_F(StatusTest, TellsTheAgeOfALockFileOfAnyTime) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  directory.Write("base.mutex", "");
  const auto beforeTheEpoch = std::filesystem::file_time_type::clock::from_sys(
      std::chrono::system_clock::from_time_t(0) - std::chrono::hours(1));
  std::filesystem::last_write_time(directory.PathOf("base.mutex"), beforeTheEpoch);
  const StatusLook report = RunStatus(directory);
  const auto held = Pattern("base\\.mutex: held for (\\d+) s").Search(report.output);
  ASSERT_TRUE(held) << report.output;
  const long expected = static_cast<long>(std::time(nullptr)) + 3600;
  EXPECT_GE(std::stol((*held)[1]), expected - 600);
  EXPECT_LE(std::stol((*held)[1]), expected + 600);
}

// A clock that cannot be read (a 32-bit time call refused by a filter, say) leaves a lock's age
// and the copies' roles unknown: the look ends all the same, and cannot tell.
TEST_F(StatusTest, CannotTellWhenTheClockFails) {
  if (kProgramEmulated) GTEST_SKIP() << "strace would fail the emulator's own clock calls";
  ScratchDirectory directory;
  directory.Write("cnt.dat", "1\n");
  directory.Write("base.mutex", "");
  const StatusLook report =
      RunStatus(directory, ChildOptions{.arguments = {"--status"},
                                        .traceOptions = {"-e", "inject=%clock:error=ENOSYS"}});
  EXPECT_TRUE(
      Matches(report.output,
              {"limit: 1", "count: missing, a launch creates it from the limit",
               "cur\\.mutex: free", "base\\.mutex: held, for how long cannot be told", kNoCopies,
               kNoneUnexamined, kWholeNamespace, kLocal, "clock: cannot be read \\(error 38\\)",
               "verdict on base\\.mutex: cannot tell", "reason: the clock could not be read"}))
      << report.output;
  EXPECT_EQ(report.status, kCannotTellBit);
}

// Files, names and times of everything in the directory.
std::map<std::string, std::string> Snapshot(const ScratchDirectory& directory) {
  std::map<std::string, std::string> snapshot;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
    struct stat status;
    lstat(entry.path().c_str(), &status);
    std::string description =
        std::to_string(status.st_mode) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
        std::to_string(status.st_mtim.tv_nsec) + " " + std::to_string(status.st_ctim.tv_sec) + "." +
        std::to_string(status.st_ctim.tv_nsec);
    if (entry.is_regular_file()) description += " " + directory.Read(entry.path().filename());
    snapshot[entry.path().filename()] = description;
  }
  return snapshot;
}

// Looking changes nothing: the directory is the same before and after, and the system calls
// include no create, write (but to standard output), delete, rename or change of a file.
TEST_F(StatusTest, TouchesNothing) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  directory.Write("cur.dat", "2\n");
  directory.Write("cur.mutex", "");
  directory.Write("base.mutex", "");
  const auto before = Snapshot(directory);
  const StatusLook report = RunStatus(directory);
  EXPECT_EQ(report.status, 1) << report.output;
  EXPECT_EQ(Snapshot(directory), before);

  // Under an emulator its own record of the program's calls (on standard error) stands in for
  // strace's, which would see the emulator's calls.
  ChildOptions options{.arguments = {"--status"}, .traceOptions = {"-f"}};
  if (kProgramEmulated) {
    options = ChildOptions{.program = kProgramEmulator,
                           .arguments = {"-strace", LAUNCH_LIMITER_PROGRAM_FILE, "--status"}};
  }
  auto traced = StartCopy(directory, OutputKind::File, options);
  const auto ending = traced->Wait(kLongWait);
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->exitStatus, 1) << traced->Output();
  EXPECT_EQ(Snapshot(directory), before);
  const Pattern changing(
      "^(\\d+ +)?(creat|unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|link|linkat|symlink|"
      "symlinkat|truncate|ftruncate|chmod|fchmod|fchmodat|chown|fchown|fchownat|lchown|utime|"
      "utimes|utimensat|futimesat|flock|fcntl|pwrite64|writev|pwritev2?)\\(");
  const Pattern opening("^(\\d+ +)?(open|openat)\\(.*(O_CREAT|O_WRONLY|O_RDWR|O_TRUNC)");
  const Pattern write("^(\\d+ +)?write\\((\\d+),");
  // That the patterns fit the record: the counter is read with a plain open (an openat from the
  // working directory on processors without open).
  const Pattern readingCounter("^(\\d+ +)?(open\\(|openat\\(AT_FDCWD, ?)\"cur\\.dat\", ?O_RDONLY");
  bool counterRead = false;
  bool directorySearched = false;
  const auto listing = kProgramEmulated ? LinesOf(traced->ErrorOutput()) : traced->TracedCalls();
  for (const auto& line : listing) {
    directorySearched = directorySearched || line.find("getdents64(") != std::string::npos;
    counterRead = counterRead || readingCounter.FoundIn(line);
    EXPECT_FALSE(changing.FoundIn(line)) << line;
    EXPECT_FALSE(opening.FoundIn(line)) << line;
    if (const auto written = write.Search(line)) {
      EXPECT_EQ((*written)[2], "1") << line;
    }
  }
  EXPECT_TRUE(counterRead);
  EXPECT_TRUE(directorySearched) << "the record holds no search of /proc";
}

// Whether a look found a copy that it could not tell in its watch (given too little processor
// time, or reading less than a holder reads): its verdicts are then the cautious ones, which the
// next look may sharpen.
bool FoundAnUntoldCopy(const StatusLook& report) {
  return report.output.find("was given too little processor time to be told") !=
             std::string::npos ||
         report.output.find("works with the counter; it may hold a lock") != std::string::npos;
}

// Polls --status until its whole output matches, since which copy a look catches doing what
// depends on scheduling. The callers' copies run throughout, so the verdicts (the lines of
// expected that start with "verdict") and the exit status cannot change from look to look: each
// look must give them, and a look that does not (another verdict, a run-time error, a crash,
// another status) fails at once. Only the lines that follow the copies' progress are polled for,
// up to the deadline, and a look that could not tell a copy, which it says, and calls no lock
// stale.
StatusLook WaitForStatus(const ScratchDirectory& directory,
                         const std::vector<std::string>& expected, int status,
                         ChildOptions options = {}) {
  std::vector<Pattern> verdicts;
  std::string named;
  for (const auto& pattern : expected) {
    if (!pattern.starts_with("verdict")) continue;
    verdicts.emplace_back(pattern);
    named += "\n  " + pattern;
  }
  const auto until = std::chrono::steady_clock::now() + kLongWait;
  for (;;) {
    StatusLook report = RunStatus(directory, options);
    const auto lines = LinesOf(report.output);
    const bool judged = std::all_of(verdicts.begin(), verdicts.end(), [&](const Pattern& verdict) {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const std::string& line) { return verdict.Matches(line); });
    });
    const bool cautious = FoundAnUntoldCopy(report) && (report.status & kStaleBit) == 0 &&
                          report.output.find(": stale: ") == std::string::npos;
    if (report.output.find("Runtime error") != std::string::npos ||
        (!cautious && (report.status != status || !judged))) {
      ADD_FAILURE() << "not the verdicts and status expected (status " << status << named
                    << "); status " << report.status << ":\n"
                    << report.output;
      return report;
    }
    if (Matches(report.output, expected) && report.status == status) return report;
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "last report, status " << report.status << ":\n" << report.output;
      return report;
    }
  }
}

class StatusOfCopiesTest : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_OWN_WORLD();
    directory_.Write("cnt.dat", "3\n");
  }

  // A copy that records its launch and holds the main lock while programs remain.
  std::unique_ptr<ChildProcess> StartHolder() {
    auto holder = StartCopy(directory_, OutputKind::Terminal);
    EXPECT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
    return holder;
  }
  // A second copy, queued for the main lock.
  std::unique_ptr<ChildProcess> StartQueued() {
    auto queued = StartCopy(directory_, OutputKind::Terminal);
    EXPECT_TRUE(queued->WaitForOutputContaining(M2())) << queued->Output();
    EXPECT_TRUE(WaitForContent(directory_, "cur.dat", "1\n"));
    return queued;
  }

  ScratchDirectory directory_;
};

std::string CopyLine(pid_t pid, const std::string& role) {
  return "copy " + std::to_string(pid) + ": " + role;
}

// /proc lists processes by ascending pid.
std::vector<std::string> CopyLines(std::vector<std::pair<pid_t, std::string>> copies) {
  std::sort(copies.begin(), copies.end());
  std::vector<std::string> lines = {"copies running here: " + std::to_string(copies.size())};
  for (const auto& [pid, role] : copies) lines.push_back(CopyLine(pid, role));
  return lines;
}

std::vector<std::string> Concatenated(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The lines of the locks while a copy that reads on holds the main lock: it takes cur.mutex on
// every pass, so a look may find that held too, by that copy.
std::vector<std::string> HeldByTheReader(pid_t holder) {
  return {Optional(kCounterMayBeHeld), HeldBy(holder)};
}

// The report while the one copy a test started holds the main lock (limit 3, one launch
// recorded): the copy found, with its role, and nothing called stale.
std::vector<std::string> HolderFound(pid_t holder,
                                     const std::string& role = "holds the main lock") {
  std::vector<std::string> verdicts =
      role == "holds the main lock"
          ? HeldByTheReader(holder)
          : std::vector<std::string>{
                Optional(kCounterMayBeHeld),
                "verdict on base\\.mutex: not stale: a copy of the program may hold it"};
  return Concatenated({{"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
                        std::string("base\\.mutex: ") + kHeld},
                       CopyLines({{holder, role}}),
                       {kNoneUnexamined, kWholeNamespace, kLocal},
                       verdicts});
}

// Polls a process's state, as --status reads it, until it is state; false at the deadline.
bool WaitForProcessState(pid_t pid, char state) {
  const auto until = std::chrono::steady_clock::now() + kLongWait;
  for (;;) {
    if (status::ReadProcessRecord(pid).state == state) return true;
    if (std::chrono::steady_clock::now() > until) return false;
  }
}

TEST_F(StatusOfCopiesTest, TellsTheHolderOfTheMainLockFromTheQueuedCopy) {
  auto holder = StartHolder();
  auto queued = StartQueued();
  WaitForStatus(directory_,
                Concatenated({{"limit: 3", "count: 1",
                               // The holder takes the counter lock on every pass.
                               std::string("cur\\.mutex: (free|") + kHeld + ")",
                               std::string("base\\.mutex: ") + kHeld},
                              CopyLines({{holder->pid(), "holds the main lock"},
                                         {queued->pid(), "queued for the main lock"}}),
                              {kNoneUnexamined, kWholeNamespace, kLocal},
                              HeldByTheReader(holder->pid())}),
                0);
}

// The state users meet most: the holder was killed, and copies queued behind it spin for ever.
// They run without a read, so none of them holds a lock they would read under: --status proves
// the killed holder's locks stale one by one, and following what it says brings the directory
// back to running copies.
TEST_F(StatusOfCopiesTest, LeadsOutOfTheQueueBehindAKilledHolder) {
  auto holder = StartHolder();
  auto queued = StartQueued();
  holder->Signal(SIGKILL);
  ASSERT_TRUE(directory_.Exists("base.mutex"));
  const std::vector<std::string> numbers = {"limit: 3", "count: 1"};
  const std::vector<std::string> seen = {kNoneUnexamined, kWholeNamespace, kLocal};
  if (directory_.Exists("cur.mutex")) {
    // Killed inside a pass: the queued copy spins on base.mutex, or, had it taken it, on
    // cur.mutex; which, no look can tell, so base.mutex waits for cur.mutex to go. One copy
    // runs, so at most one unit is out: the count is one too low.
    WaitForStatus(
        directory_,
        Concatenated({numbers,
                      {std::string("cur\\.mutex: ") + kHeld, std::string("base\\.mutex: ") + kHeld},
                      CopyLines({{queued->pid(), "waits for a lock; which one cannot be told"}}),
                      seen,
                      {kCounterStale,
                       "verdict on base\\.mutex: cannot tell until the stale cur\\.mutex is "
                       "removed",
                       Row(kAfterWrite), Row(kInsidePass), kRemoveCounter,
                       "then: launch-limiter --status again"}}),
        kStaleBit | kCannotTellBit);
    // As both cases say: add 1 to the count, remove cur.mutex, look again.
    directory_.Write("cur.dat", "2\n");
    directory_.Remove("cur.mutex");
  } else {
    WaitForStatus(directory_,
                  Concatenated({numbers,
                                {"cur\\.mutex: free", std::string("base\\.mutex: ") + kHeld},
                                CopyLines({{queued->pid(), "queued for the main lock"}}),
                                seen,
                                {kMainStale, Row(kOutsidePass), kRemoveMain}}),
                  kStaleBit);
    // As the case says: give the unit back (the counter lock is free, and no copy reads the
    // counter without it), then remove base.mutex.
    ASSERT_TRUE(TakeCounterLock(directory_));
    directory_.Write("cur.dat", "2\n");
    directory_.Remove("cur.mutex");
  }
  if (directory_.Exists("base.mutex")) {
    // What is left is the killed holder's base.mutex, with the count right for the queued copy.
    WaitForStatus(directory_,
                  Concatenated({{"limit: 3", "count: 2", "cur\\.mutex: free",
                                 std::string("base\\.mutex: ") + kHeld},
                                CopyLines({{queued->pid(), "queued for the main lock"}}),
                                seen,
                                {kMainStale, Row(kAfterLastRelease), kRemoveMain}}),
                  kStaleBit);
    directory_.Remove("base.mutex");
  }
  // Running again: the queued copy holds the main lock, and sees the next launch recorded.
  ASSERT_TRUE(queued->WaitForOutputContaining(M3(2))) << queued->Output();
  auto next = StartCopy(directory_, OutputKind::Terminal);
  EXPECT_TRUE(queued->WaitForOutputContaining(M3(1))) << queued->Output();
}

// A copy killed while it recorded leaves cur.mutex (here the test leaves it, as that copy would)
// while the holder goes on: the holder spins on it without a read, so cur.mutex is stale, and
// base.mutex, the live holder's, is never called stale.
TEST_F(StatusOfCopiesTest, ACounterLockLeftWhileTheHolderLivesIsStaleAndTheMainLockNever) {
  auto holder = StartHolder();
  ASSERT_TRUE(TakeCounterLock(directory_));
  WaitForStatus(
      directory_,
      Concatenated({{"limit: 3", "count: 2", std::string("cur\\.mutex: ") + kHeld,
                     std::string("base\\.mutex: ") + kHeld},
                    CopyLines({{holder->pid(), "waits for a lock; which one cannot be told"}}),
                    {kNoneUnexamined, kWholeNamespace, kLocal, kCounterStale,
                     "verdict on base\\.mutex: cannot tell until the stale cur\\.mutex is removed",
                     // The count is right if the holder recorded, one too low if the copy that
                     // spins has yet to: it cannot tell the cases apart.
                     Row(kBeforeWrite), Row(kAfterWrite), Row(kAfterGivingBack), Row(kInsidePass),
                     kRemoveCounter, "then: launch-limiter --status again"}}),
      kStaleBit | kCannotTellBit);
  directory_.Remove("cur.mutex");
  WaitForStatus(directory_, HolderFound(holder->pid()), 0);
}

// A stopped holder may hold either lock: neither is ever called stale while it is stopped.
TEST_F(StatusOfCopiesTest, AStoppedHolderKeepsItsLocks) {
  auto holder = StartHolder();
  holder->Signal(SIGSTOP);
  ASSERT_TRUE(WaitForProcessState(holder->pid(), 'T'));
  const bool counterLockHeld = directory_.Exists("cur.mutex");
  WaitForStatus(
      directory_,
      Concatenated({{"limit: 3", "count: 2",
                     counterLockHeld ? std::string("cur\\.mutex: ") + kHeld : "cur\\.mutex: free",
                     std::string("base\\.mutex: ") + kHeld},
                    CopyLines({{holder->pid(), "is stopped; it may hold a lock"}}),
                    {kNoneUnexamined, kWholeNamespace, kLocal,
                     counterLockHeld ? kCounterMayBeHeld : Optional(kCounterMayBeHeld),
                     "verdict on base\\.mutex: not stale: a copy of the program may hold it"}}),
      0);
  holder->Signal(SIGCONT);
}

// The look after the one holder of a directory of limit 3 was killed: the count is one too low,
// which names the one matching row of what it left.
void ExpectAKilledHoldersLocksStale(const ScratchDirectory& directory_) {
  ASSERT_TRUE(directory_.Exists("base.mutex"));
  const bool counterLockLeft = directory_.Exists("cur.mutex");
  const StatusLook report = RunStatus(directory_);
  std::vector<std::string> expected = {
      "limit: 3",
      "count: 2",
      counterLockLeft ? std::string("cur\\.mutex: ") + kHeld : "cur\\.mutex: free",
      std::string("base\\.mutex: ") + kHeld,
      kNoCopies,
      kNoneUnexamined,
      kWholeNamespace,
      kLocal};
  if (counterLockLeft) {
    expected.insert(expected.end(),
                    {kCounterStale, kMainStale, Row(kInsidePass), kRemoveCounter, kRemoveMain});
  } else {
    expected.insert(expected.end(), {kMainStale, Row(kOutsidePass), kRemoveMain});
  }
  EXPECT_TRUE(Matches(report.output, expected)) << report.output;
  EXPECT_EQ(report.status, kStaleBit);
}

TEST_F(StatusOfCopiesTest, ALockLeftByAKilledHolderPointsToItsRow) {
  auto holder = StartHolder();
  holder->Signal(SIGKILL);
  ExpectAKilledHoldersLocksStale(directory_);
}

// Another user's copy cannot be examined: without it, a held lock is not called stale.
TEST_F(StatusOfCopiesTest, AnotherUsersCopyIsCountedNotGuessed) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to run a copy as another user";
  const std::string program = CopyProgramInto(directory_);
  auto holder = StartCopy(directory_, OutputKind::Terminal, ChildOptions{.program = program});
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  const StatusLook report =
      RunStatus(directory_, ChildOptions{.program = program, .user = kNobody});
  std::vector<std::string> expected = {
      "limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
      std::string("base\\.mutex: ") + kHeld, kNoCopies,
      "processes not examined: ([1-9][0-9]*) \\(of other users: \\1\\)",
      // Root's copy made the locks, and every process the look cannot examine is root's.
      "owner of the locks: user 0; processes of other users ruled out: 0", kWholeNamespace, kLocal,
      Optional("verdict on cur\\.mutex: cannot tell"), "verdict on base\\.mutex: cannot tell",
      "reason: not every process could be examined",
      // The holder takes the counter lock on every pass, so the look may also see it change.
      Optional("reason: a lock changed while copies were sought")};
  EXPECT_TRUE(Matches(report.output, expected)) << report.output;
  EXPECT_EQ(report.status, kCannotTellBit);
}

// A copy is known by what it runs, not by the name of its file. An upgrade renames a new
// program over the old one, or a rebuild deletes it, while copies wait: those copies' programs
// are then files without a name, and still copies.
TEST_F(StatusOfCopiesTest, FindsACopyWhoseProgramFileWasReplacedOrDeleted) {
  for (const bool renamedOver : {true, false}) {
    SCOPED_TRACE(renamedOver ? "renamed over" : "deleted");
    ScratchDirectory programs;
    const std::string program = programs.PathOf("launch-limiter");
    std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM, program);
    auto holder = StartCopy(directory_, OutputKind::Terminal, ChildOptions{.program = program});
    ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
    if (renamedOver) {
      // Another build: the same program with bytes added, so another file and other contents.
      const std::string upgrade = programs.PathOf("launch-limiter.new");
      std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM, upgrade);
      std::ofstream(upgrade, std::ios::app) << "another build";
      std::filesystem::rename(upgrade, program);
    } else {
      std::filesystem::remove(program);
    }
    WaitForStatus(directory_, HolderFound(holder->pid()), 0);
    holder->KillAndReap();
    for (const char* name : {"cur.mutex", "base.mutex", "cur.dat"}) {
      if (directory_.Exists(name)) directory_.Remove(name);
    }
  }
}

// Started through a link of another name, a copy has another command name.
TEST_F(StatusOfCopiesTest, FindsACopyStartedUnderAnotherName) {
  ScratchDirectory links;
  const std::string link = links.PathOf("job-gate");
  std::filesystem::create_symlink(LAUNCH_LIMITER_PROGRAM, link);
  auto holder = StartCopy(directory_, OutputKind::Terminal, ChildOptions{.program = link});
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  WaitForStatus(directory_, HolderFound(holder->pid()), 0);
}

// A copy in another mount namespace reaches this directory through a bind mount, under another
// path: the same directory all the same.
TEST_F(StatusOfCopiesTest, FindsACopyThatReachesTheDirectoryThroughAnotherMount) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount";
  ScratchDirectory mountPoint;
  auto holder = StartCopy(
      directory_, OutputKind::Terminal,
      ChildOptions{.program = "unshare",
                   .arguments = {"--mount", "--propagation", "private", "sh", "-c",
                                 "mount --bind \"$0\" \"$1\" && cd \"$1\" && exec \"$2\"",
                                 directory_.path(), mountPoint.path(), LAUNCH_LIMITER_PROGRAM}});
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  WaitForStatus(directory_, HolderFound(holder->pid()), 0);
}

// A copy whose record of read calls cannot be read (here an empty file mounted over it, in a
// namespace of the look's own) is still a copy; only its role cannot be watched.
TEST_F(StatusOfCopiesTest, KeepsACopyWhoseReadCallsCannotBeRead) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount";
  auto holder = StartHolder();
  ScratchDirectory scratch;
  scratch.Write("empty", "");
  WaitForStatus(directory_,
                HolderFound(holder->pid(),
                            "its read calls cannot be watched \\(error 22\\); it may hold a lock"),
                0,
                ChildOptions{.program = "unshare",
                             .arguments = {"--mount", "--propagation", "private", "sh", "-c",
                                           "mount --bind \"$0\" \"/proc/$1/io\" && exec \"$2\" "
                                           "--status",
                                           scratch.PathOf("empty"), std::to_string(holder->pid()),
                                           LAUNCH_LIMITER_PROGRAM}});
}

// A look whose monotonic clock stands past 2^31 milliseconds (here in a time namespace of its
// own; on a host, after 24.8 days of uptime) still watches the copies for a quarter of a second
// and tells the holder: milliseconds counted in a 32-bit number would wrap there, and the watch
// would end at once or never.
TEST_F(StatusOfCopiesTest, WatchesCopiesUnderAClockPastTwoToTheThirtyOneMilliseconds) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root for a time namespace";
  if (std::system("unshare --time --monotonic 1 --fork true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "this kernel makes no time namespace";
  }
  auto holder = StartHolder();
  WaitForStatus(directory_, HolderFound(holder->pid()), 0,
                ChildOptions{.program = "unshare",
                             .arguments = {"--time", "--monotonic", "2200000", "--fork",
                                           LAUNCH_LIMITER_PROGRAM, "--status"}});
}

// With /proc mounted to hide other users' processes (in a namespace of the look's own), another
// user's copy is not even listed: the look cannot tell, and never calls its lock stale.
TEST_F(StatusOfCopiesTest, CannotTellWhereProcHidesOtherUsersCopies) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount and to run a copy as another user";
  const std::string program = CopyProgramInto(directory_);
  auto holder = StartCopy(directory_, OutputKind::Terminal, ChildOptions{.program = program});
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  // The other user looks into the directory.
  ASSERT_EQ(chown(directory_.path().c_str(), kNobody, kNobody), 0);
  WaitForStatus(
      directory_,
      {"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
       std::string("base\\.mutex: ") + kHeld, kNoCopies,
       "processes not examined: (\\d+) \\(of other users: \\1\\)",
       "processes of other users hidden: /proc is mounted hidepid", kWholeNamespace, kLocal,
       Optional("verdict on cur\\.mutex: cannot tell"), "verdict on base\\.mutex: cannot tell",
       "reason: /proc hides processes of other users",
       Optional("reason: not every process could be examined"),
       Optional("reason: a lock changed while copies were sought")},
      kCannotTellBit,
      ChildOptions{.program = "unshare",
                   .arguments = {"--mount", "--propagation", "private", "sh", "-c",
                                 "mount -t proc -o hidepid=2 proc /proc && exec setpriv "
                                 "--reuid=65534 --regid=65534 --clear-groups \"$0\" --status",
                                 program}});
}

// The look's own namespace is not the initial one (the tests' world): where nobody states that no
// copy runs outside it, a copy out of its sight may hold the lock, so it cannot tell.
TEST_F(StatusTest, CannotTellOutsideTheInitialNamespaceUnlessToldItIsWhole) {
  ScratchDirectory directory;
  directory.Write("cnt.dat", "3\n");
  directory.Write("base.mutex", "");
  const StatusLook report =
      RunStatus(directory, ChildOptions{.program = "env",
                                        .arguments = {"-u", kWholeNamespaceVariable,
                                                      LAUNCH_LIMITER_PROGRAM, "--status"}});
  EXPECT_TRUE(Matches(
      report.output,
      {"limit: 3", "count: missing, a launch creates it from the limit", "cur\\.mutex: free",
       std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined,
       "process namespace: not the initial one; copies outside it cannot be seen", kLocal,
       "verdict on base\\.mutex: cannot tell",
       "reason: copies outside this process namespace cannot be seen"}))
      << report.output;
  EXPECT_EQ(report.status, kCannotTellBit);
}

// A look from a namespace below the one where the holder runs cannot see it: it never calls the
// holder's lock stale.
TEST_F(StatusOfCopiesTest, NeverCallsStaleALockHeldOutsideItsNamespace) {
  auto holder = StartHolder();
  std::vector<std::string> arguments;
  // Only root makes a process namespace without a user namespace of its own.
  if (!CanSwitchUser()) arguments = {"--user", "--map-root-user"};
  for (std::string argument : {"--pid", "--fork", "--mount-proc", "env", "-u"}) {
    arguments.push_back(argument);
  }
  arguments.insert(arguments.end(), {kWholeNamespaceVariable, LAUNCH_LIMITER_PROGRAM, "--status"});
  WaitForStatus(
      directory_,
      {"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
       std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined,
       "process namespace: not the initial one; copies outside it cannot be seen", kLocal,
       Optional("verdict on cur\\.mutex: cannot tell"), "verdict on base\\.mutex: cannot tell",
       Optional("reason: a lock changed while copies were sought"),
       "reason: copies outside this process namespace cannot be seen"},
      kCannotTellBit, ChildOptions{.program = "unshare", .arguments = arguments});
}

// A holder killed and not yet reaped is a zombie: it holds nothing, so its lock is stale.
TEST_F(StatusOfCopiesTest, AZombieHoldsNothing) {
  auto holder = StartHolder();
  ASSERT_EQ(kill(holder->pid(), SIGKILL), 0);
  siginfo_t ended{};
  ASSERT_EQ(waitid(P_PID, holder->pid(), &ended, WEXITED | WNOWAIT), 0);
  ASSERT_TRUE(directory_.Exists("base.mutex"));
  ExpectAKilledHoldersLocksStale(directory_);
}

// A mount of the tests' world (its mounts are its own), unmounted when the object goes.
class Mount {
 public:
  Mount(const std::string& type, const std::string& target, const std::string& options)
      : target_(target) {
    mounted_ = mount(type.c_str(), target.c_str(), type.c_str(), 0, options.c_str()) == 0;
  }
  ~Mount() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string target_;
  bool mounted_;
};

// A holder works in an overlay's merged directory; the look is made in its upper directory,
// which holds the same lock files through another file system: the holder works in "another
// directory" by device and inode, so the look can rule nothing out.
TEST_F(StatusOfCopiesTest, CannotTellBesideAnOverlayOfTheDirectory) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount an overlay";
  ScratchDirectory layers;
  for (const char* name : {"lower", "upper", "work", "merged"}) {
    std::filesystem::create_directory(layers.PathOf(name));
  }
  layers.Write("upper/cnt.dat", "3\n");
  const Mount overlay("overlay", layers.PathOf("merged"),
                      "lowerdir=" + layers.PathOf("lower") + ",upperdir=" + layers.PathOf("upper") +
                          ",workdir=" + layers.PathOf("work"));
  if (!overlay.mounted()) GTEST_SKIP() << "this kernel mounts no overlay here";
  ChildProcess started(ChildOptions{.program = LAUNCH_LIMITER_PROGRAM,
                                    .directory = layers.PathOf("merged"),
                                    .output = OutputKind::Terminal});
  ASSERT_TRUE(started.WaitForOutputContaining(M3(2))) << started.Output();
  ChildOptions look{.program = LAUNCH_LIMITER_PROGRAM,
                    .arguments = {"--status"},
                    .directory = layers.PathOf("upper"),
                    .output = OutputKind::File};
  for (int i = 0; i < 3; ++i) {
    ChildProcess status(look);
    const auto ending = status.Wait(kLongWait);
    ASSERT_TRUE(ending && ending->exited) << status.Output();
    EXPECT_TRUE(Matches(
        status.Output(),
        {"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
         std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
         "also reached through: an overlay mount", Optional("verdict on cur\\.mutex: cannot tell"),
         "verdict on base\\.mutex: cannot tell",
         Optional("reason: a lock changed while copies were sought"),
         "reason: the files are reached another way too, where copies cannot be "
         "told"}))
        << status.Output();
    EXPECT_EQ(ending->exitStatus, kCannotTellBit) << status.Output();
  }
  started.KillAndReap();
}

// Two file systems' roots have the same inode number: a copy working in one is no copy of the
// other, whose lock left by a killed copy is stale all the same.
TEST_F(StatusOfCopiesTest, TellsDirectoriesApartByDeviceAsWellAsInode) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount";
  ScratchDirectory points;
  std::filesystem::create_directory(points.PathOf("one"));
  std::filesystem::create_directory(points.PathOf("other"));
  const Mount one("tmpfs", points.PathOf("one"), "mode=0755");
  const Mount other("tmpfs", points.PathOf("other"), "mode=0755");
  ASSERT_TRUE(one.mounted() && other.mounted());
  struct stat first, second;
  ASSERT_EQ(stat(points.PathOf("one").c_str(), &first), 0);
  ASSERT_EQ(stat(points.PathOf("other").c_str(), &second), 0);
  ASSERT_EQ(first.st_ino, second.st_ino) << "tmpfs roots share their inode number";
  points.Write("one/cnt.dat", "3\n");
  points.Write("other/cnt.dat", "3\n");
  points.Write("other/base.mutex", "");
  ChildProcess holder(ChildOptions{.program = LAUNCH_LIMITER_PROGRAM,
                                   .directory = points.PathOf("one"),
                                   .output = OutputKind::Terminal});
  ASSERT_TRUE(holder.WaitForOutputContaining(M3(2))) << holder.Output();
  ChildProcess status(ChildOptions{.program = LAUNCH_LIMITER_PROGRAM,
                                   .arguments = {"--status"},
                                   .directory = points.PathOf("other"),
                                   .output = OutputKind::File});
  const auto ending = status.Wait(kLongWait);
  ASSERT_TRUE(ending && ending->exited);
  EXPECT_TRUE(Matches(
      status.Output(),
      {"limit: 3", "count: missing, a launch creates it from the limit", "cur\\.mutex: free",
       std::string("base\\.mutex: ") + kHeld, kNoCopies, kNoneUnexamined, kWholeNamespace, kLocal,
       kMainStale, Row(kAfterLastRelease), Row(kOutsidePass), kRemoveMain}))
      << status.Output();
  EXPECT_EQ(ending->exitStatus, kStaleBit);
  holder.KillAndReap();
}

// An ordinary user cannot examine other users' processes, but a lock file's owner is the user
// that made it, and a copy never changes its credentials: where the file system keeps owners and
// the lock's owner is the one that made it, processes that make files as other users did not
// make the lock. So the user's own killed copy's lock is stale; another user's, or a lock given
// to another owner since, cannot be told.
TEST_F(StatusOfCopiesTest, AnOrdinaryUserIsToldByTheLocksOwner) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to run copies as other users";
  const std::string program = CopyProgramInto(directory_);
  ASSERT_EQ(chown(directory_.path().c_str(), kNobody, kNobody), 0);
  // Another user's process that the look may not examine, working elsewhere.
  ScratchDirectory elsewhere;
  ChildProcess other(ChildOptions{
      .program = "sleep", .arguments = {"600"}, .directory = elsewhere.path(), .user = kOtherUser});
  const ChildOptions look{.program = program, .arguments = {"--status"}, .user = kNobody};
  const std::string ruledOut =
      "owner of the locks: user 65534; processes of other users ruled out: (\\d+)";
  const std::string unexamined = "processes not examined: (\\d+) \\(of other users: \\1\\)";
  {
    SCOPED_TRACE("the user's own killed copy");
    auto holder = StartCopy(directory_, OutputKind::Terminal,
                            ChildOptions{.program = program, .user = kNobody});
    ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
    holder->Signal(SIGKILL);
    if (directory_.Exists("cur.mutex")) directory_.Remove("cur.mutex");
    const StatusLook report = RunStatus(directory_, look);
    EXPECT_TRUE(Matches(report.output,
                        {"limit: 3", "count: 2", "cur\\.mutex: free",
                         std::string("base\\.mutex: ") + kHeld, kNoCopies, unexamined, ruledOut,
                         kWholeNamespace, kLocal, kMainStale, Row(kOutsidePass), kRemoveMain}))
        << report.output;
    EXPECT_EQ(report.status, kStaleBit);
  }
  {
    SCOPED_TRACE("the lock given to another owner");
    ASSERT_EQ(chown(directory_.PathOf("base.mutex").c_str(), kNobody, kNobody), 0);
    const StatusLook report = RunStatus(directory_, look);
    EXPECT_TRUE(
        Matches(report.output,
                {"limit: 3", "count: 2", "cur\\.mutex: free", std::string("base\\.mutex: ") + kHeld,
                 kNoCopies, unexamined,
                 "owner of the locks: user 65534; proves nothing here: a lock's owner was changed",
                 kWholeNamespace, kLocal, "verdict on base\\.mutex: cannot tell",
                 "reason: not every process could be examined"}))
        << report.output;
    EXPECT_EQ(report.status, kCannotTellBit);
  }
  {
    SCOPED_TRACE("another user's lock");
    directory_.Remove("base.mutex");
    ASSERT_EQ(chmod(directory_.path().c_str(), 0777), 0);
    ASSERT_EQ(std::system(("setpriv --reuid=" + std::to_string(kOtherUser) +
                           " --regid=" + std::to_string(kOtherUser) +
                           " --clear-groups sh -c ': > \"$0\"' " + directory_.PathOf("base.mutex"))
                              .c_str()),
              0);
    const StatusLook report = RunStatus(directory_, look);
    EXPECT_TRUE(
        Matches(report.output, {"limit: 3", "count: 2", "cur\\.mutex: free",
                                std::string("base\\.mutex: ") + kHeld, kNoCopies, unexamined,
                                "owner of the locks: user " + std::to_string(kOtherUser) +
                                    "; processes of other users ruled out: (\\d+)",
                                kWholeNamespace, kLocal, "verdict on base\\.mutex: cannot tell",
                                "reason: not every process could be examined"}))
        << report.output;
    EXPECT_EQ(report.status, kCannotTellBit);
  }
  other.KillAndReap();
}

// The report, looked at by nobody, while a live holder of nobody's locks (limit 3, one launch
// recorded) cannot be examined: among the processes not examined (with the tests' own, root's),
// it keeps every lock from being called stale.
std::vector<std::string> UnexaminedHolderOfNobody() {
  return {"limit: 3",
          "count: 2",
          std::string("cur\\.mutex: (free|") + kHeld + ")",
          std::string("base\\.mutex: ") + kHeld,
          kNoCopies,
          "processes not examined: (\\d+) \\(of other users: \\d+\\)",
          "owner of the locks: user 65534; processes of other users ruled out: \\d+",
          kWholeNamespace,
          kLocal,
          Optional("verdict on cur\\.mutex: cannot tell"),
          "verdict on base\\.mutex: cannot tell",
          "reason: not every process could be examined",
          Optional("reason: a lock changed while copies were sought")};
}

// A copy started by a setuid program (or one that sets its file-system user) makes its files as
// its file-system user, not its real one: the owner rule goes by that user, and a live holder
// whose real user differs from its locks' owner is never ruled out by it.
TEST_F(StatusOfCopiesTest, TheOwnerRuleGoesByTheFileSystemUser) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to run a copy as two users";
  const std::string program = CopyProgramInto(directory_);
  ASSERT_EQ(chown(directory_.path().c_str(), kNobody, kNobody), 0);
  // Real user root, effective (and so file-system) user nobody; no shell between, which would
  // give up the effective user.
  const std::string held = directory_.PathOf("held");
  std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM_FILE, held);
  ASSERT_EQ(chmod(held.c_str(), 0755), 0);
  ChildOptions run{.program = "setpriv",
                   .arguments = {"--euid=" + std::to_string(kNobody),
                                 "--egid=" + std::to_string(kNobody), "--clear-groups"}};
  if (kProgramEmulated) run.arguments.push_back(kProgramEmulator);
  run.arguments.push_back(held);
  auto holder = StartCopy(directory_, OutputKind::Terminal, run);
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  struct stat lock {};
  ASSERT_EQ(stat(directory_.PathOf("base.mutex").c_str(), &lock), 0);
  ASSERT_EQ(lock.st_uid, kNobody) << "the lock is made as the file-system user";
  // The holder's /proc entries its user may not see: its real user is root's.
  WaitForStatus(directory_, UnexaminedHolderOfNobody(), kCannotTellBit,
                ChildOptions{.program = program, .arguments = {"--status"}, .user = kNobody});
}

// A copy whose program file the look may not read (root's, made mode 0711 after the copy
// started, say) cannot be told from another program by its mark: it is counted as not examined,
// never ruled out, so its lock is not called stale.
TEST_F(StatusOfCopiesTest, NeverRulesOutACopyWhoseProgramItCannotRead) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to make a program only root may read";
  if (kProgramEmulated) GTEST_SKIP() << "the copy would run its emulator's file, not its own";
  ScratchDirectory programs;
  ASSERT_EQ(chmod(programs.path().c_str(), 0755), 0);
  const std::string hidden = programs.PathOf("launch-limiter");
  std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM_FILE, hidden);
  ASSERT_EQ(chmod(hidden.c_str(), 0755), 0);
  ASSERT_EQ(chown(directory_.path().c_str(), kNobody, kNobody), 0);
  auto holder =
      StartCopy(directory_, OutputKind::Terminal, ChildOptions{.program = hidden, .user = kNobody});
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  // Only now: the copy started from a file it could read, and may still be examined.
  ASSERT_EQ(chmod(hidden.c_str(), 0711), 0);
  const std::string look = CopyProgramInto(directory_);
  WaitForStatus(directory_, UnexaminedHolderOfNobody(), kCannotTellBit,
                ChildOptions{.program = look, .arguments = {"--status"}, .user = kNobody});
}

// A copy's program file replaced while it runs (a new build or version installed over it): the
// copy still runs the old file, which is gone from its name. Run directly, its program is still
// found through /proc/PID/exe; under an emulator, which maps it, only the mapping's path is left
// ("... (deleted)"), which reaches no file: the copy cannot be told, and is never ruled out.
TEST_F(StatusOfCopiesTest, NeverRulesOutACopyWhoseProgramWasReplaced) {
  const std::string program = directory_.PathOf("replaced");
  std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM_FILE, program);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  ChildOptions run{.program = program};
  if (kProgramEmulated) run = {.program = kProgramEmulator, .arguments = {program}};
  auto holder = StartCopy(directory_, OutputKind::Terminal, run);
  ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
  std::filesystem::copy_file(LAUNCH_LIMITER_PROGRAM_FILE, program + ".new");
  std::filesystem::rename(program + ".new", program);
  if (!kProgramEmulated) {
    WaitForStatus(directory_, HolderFound(holder->pid()), 0);
    return;
  }
  WaitForStatus(
      directory_,
      {"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
       std::string("base\\.mutex: ") + kHeld, kNoCopies,
       "processes not examined: 1 \\(of other users: 0\\)", kWholeNamespace, kLocal,
       Optional("verdict on cur\\.mutex: cannot tell"), "verdict on base\\.mutex: cannot tell",
       "reason: not every process could be examined",
       Optional("reason: a lock changed while copies were sought")},
      kCannotTellBit);
}

// A user namespace whose users and groups map as map says ("FIRST-INSIDE FIRST-OUTSIDE COUNT"),
// held by a handle: a child makes it and ends once the handle is open. -1 where the kernel
// refuses, with the reason in why.
int MakeUserNamespace(const std::string& map, std::string& why) {
  int ready[2];
  int done[2];
  if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(done, O_CLOEXEC) != 0) {
    why = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    // Only what is safe after a fork of a program with threads.
    close(ready[0]);
    close(done[1]);
    char made = unshare(CLONE_NEWUSER) == 0 ? 1 : 0;
    if (made == 0) made = static_cast<char>(-errno);
    [[maybe_unused]] const auto told = write(ready[1], &made, 1);
    char end;
    [[maybe_unused]] const auto ended = read(done[0], &end, 1);  // until the handle is open
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char made = 0;
  int handle = -1;
  if (child < 0) {
    why = std::string("fork: ") + std::strerror(errno);
  } else if (read(ready[0], &made, 1) != 1 || made != 1) {
    why = std::string("unshare of a user namespace: ") + std::strerror(made < 0 ? -made : EIO);
  } else {
    const std::string process = "/proc/" + std::to_string(child) + "/";
    for (const char* file : {"uid_map", "gid_map"}) {
      std::ofstream(process + file) << map << "\n";
    }
    handle = open((process + "ns/user").c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) why = std::string("opening the user namespace: ") + std::strerror(errno);
  }
  close(ready[0]);
  close(done[1]);
  if (child > 0) waitpid(child, nullptr, 0);
  return handle;
}

// An idmapped mount of source at target, made with the kernel's mount calls: a clone of the
// tree, its users mapped through a user namespace of map (see MakeUserNamespace: the file
// system's users inside, the mount's outside), put in place. Unmounted when the object goes.
class IdmappedMount {
 public:
  IdmappedMount(const std::string& source, const std::string& target, const std::string& map)
      : target_(target) {
    const int users = MakeUserNamespace(map, why_);
    if (users < 0) return;
    const int tree = open_tree(AT_FDCWD, source.c_str(), OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC);
    mount_attr attributes{};
    attributes.attr_set = MOUNT_ATTR_IDMAP;
    attributes.userns_fd = static_cast<std::uint64_t>(users);
    if (tree < 0) {
      why_ = std::string("open_tree: ") + std::strerror(errno);
    } else if (mount_setattr(tree, "", AT_EMPTY_PATH, &attributes, sizeof attributes) != 0) {
      why_ = std::string("mount_setattr of an idmapping: ") + std::strerror(errno);
    } else if (move_mount(tree, "", AT_FDCWD, target.c_str(), MOVE_MOUNT_F_EMPTY_PATH) != 0) {
      why_ = std::string("move_mount: ") + std::strerror(errno);
    } else {
      mounted_ = true;
    }
    if (tree >= 0) close(tree);
    close(users);
  }
  ~IdmappedMount() { Unmount(); }
  IdmappedMount(const IdmappedMount&) = delete;
  IdmappedMount& operator=(const IdmappedMount&) = delete;

  void Unmount() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  // Empty once mounted; otherwise what the kernel refused.
  const std::string& why() const { return why_; }

 private:
  std::string target_;
  std::string why_;
  bool mounted_ = false;
};

// An idmapped mount gives the files made through it the owners of its mapping: a copy of
// another user working through one makes locks owned by the look's user. The owner rule then
// proves nothing, whether the mount is in the look's own mount namespace, or only in the mount
// namespace of the copy, whose mount table the look reads. The copy's lock is never stale.
TEST_F(StatusOfCopiesTest, TheOwnerRuleProvesNothingOnAnIdmappedMount) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount and to run copies as other users";
  const std::string program = CopyProgramInto(directory_);
  // The file system's nobody is the mount's other user: the look's user owns the copy's locks.
  ASSERT_EQ(chown(directory_.path().c_str(), kNobody, kNobody), 0);
  const std::string map = std::to_string(kNobody) + " " + std::to_string(kOtherUser) + " 1";
  const std::string unexamined = "processes not examined: (\\d+) \\(of other users: \\1\\)";
  const struct {
    const char* where;
    bool onlyTheCopys;  // the mount is made in the copy's mount namespace only
    std::string owners;
  } kCases[] = {
      {"in the look's mount namespace", false,
       "owner of the locks: user 65534; proves nothing here: an idmapped mount"},
      // The look's user owns the locks, and the copy is the only process it cannot rule out.
      {"in the copy's own mount namespace only", true,
       "owner of the locks: user 65534; processes of other users ruled out: \\d+"},
  };
  for (const auto& scenario : kCases) {
    SCOPED_TRACE(scenario.where);
    ScratchDirectory mapped;
    ASSERT_EQ(chmod(mapped.path().c_str(), 0755), 0);
    IdmappedMount mount(directory_.path(), mapped.path(), map);
    if (!mount.why().empty())
      GTEST_SKIP() << "this kernel makes no idmapped mount: " << mount.why();
    // The copy's mount namespace is a copy of the look's; without propagation, the mount stays
    // in it once it is gone from the look's.
    auto holder = StartCopy(
        directory_, OutputKind::Terminal,
        ChildOptions{.program = "unshare",
                     .arguments = {"--mount", "--propagation", "private", "setpriv",
                                   "--reuid=" + std::to_string(kOtherUser),
                                   "--regid=" + std::to_string(kOtherUser), "--clear-groups", "sh",
                                   "-c", "cd \"$0\" && exec ./launch-limiter", mapped.path()}});
    ASSERT_TRUE(holder->WaitForOutputContaining(M3(2))) << holder->Output();
    struct stat lock;
    ASSERT_EQ(stat(directory_.PathOf("base.mutex").c_str(), &lock), 0);
    ASSERT_EQ(lock.st_uid, kNobody) << "the copy's lock is owned through the mapping";
    if (scenario.onlyTheCopys) mount.Unmount();
    for (int look = 0; look < 3; ++look) {
      const StatusLook report =
          RunStatus(directory_, ChildOptions{.program = program, .user = kNobody});
      EXPECT_TRUE(Matches(
          report.output,
          {"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
           std::string("base\\.mutex: ") + kHeld, kNoCopies, unexamined, scenario.owners,
           kWholeNamespace, kLocal, Optional("verdict on cur\\.mutex: cannot tell"),
           "verdict on base\\.mutex: cannot tell", "reason: not every process could be examined",
           Optional("reason: a lock changed while copies were sought")}))
          << report.output;
      EXPECT_EQ(report.status, kCannotTellBit) << report.output;
    }
    holder->KillAndReap();
    for (const char* name : {"cur.mutex", "base.mutex", "cur.dat"}) directory_.Remove(name);
  }
}

// A file system that keeps no owners of its own tells nothing by a lock's owner: here a FUSE
// mount (bindfs) shows every file as the look's user's, while another user's live copy holds the
// lock through it. The look names the premise and never calls the lock stale.
TEST_F(StatusOfCopiesTest, TheOwnerRuleProvesNothingWhereTheFileSystemKeepsNoOwners) {
  if (!CanSwitchUser()) GTEST_SKIP() << "needs root to mount and to run copies as other users";
  if (std::system("command -v bindfs >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "bindfs is not installed (scripts/install-dependencies installs it)";
  }
  ScratchDirectory programs;
  ASSERT_EQ(chmod(programs.path().c_str(), 0755), 0);
  const std::string program = CopyProgramInto(programs);
  ASSERT_EQ(chmod(directory_.path().c_str(), 0777), 0);
  ScratchDirectory point;
  ASSERT_EQ(chmod(point.path().c_str(), 0755), 0);
  // In the foreground: the server is the test's own process, killed and reaped at the end.
  ChildProcess server(
      ChildOptions{.program = "bindfs",
                   .arguments = {"-f", "--force-user=" + std::to_string(kNobody),
                                 "--force-group=" + std::to_string(kNobody), "--perms=a+rwX", "-o",
                                 "allow_other", directory_.path(), point.path()},
                   .directory = directory_.path()});
  constexpr long kFuseMagic = 0x65735546;
  const auto until = std::chrono::steady_clock::now() + kLongWait;
  for (struct statfs mounted{};
       statfs(point.path().c_str(), &mounted) != 0 || mounted.f_type != kFuseMagic;) {
    if (!server.Running()) GTEST_SKIP() << "bindfs mounts nothing here: " << server.ErrorOutput();
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "bindfs did not mount";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // polling interval only
  }
  ChildProcess holder(ChildOptions{.program = program,
                                   .directory = point.path(),
                                   .output = OutputKind::Terminal,
                                   .user = kOtherUser});
  ASSERT_TRUE(holder.WaitForOutputContaining(M3(2))) << holder.Output();
  for (int look = 0; look < 3; ++look) {
    const StatusLook report = RunStatus(
        directory_, ChildOptions{.program = program, .directory = point.path(), .user = kNobody});
    EXPECT_TRUE(Matches(
        report.output,
        {"limit: 3", "count: 2", std::string("cur\\.mutex: (free|") + kHeld + ")",
         std::string("base\\.mutex: ") + kHeld, kNoCopies,
         "processes not examined: (\\d+) \\(of other users: \\1\\)",
         "owner of the locks: user 65534; proves nothing here: the file system keeps no owners",
         kWholeNamespace, "file system: shared \\(FUSE\\); copies on other hosts cannot be seen",
         Optional("verdict on cur\\.mutex: cannot tell"), "verdict on base\\.mutex: cannot tell",
         "reason: copies on other hosts cannot be seen",
         "reason: not every process could be examined",
         Optional("reason: a lock changed while copies were sought")}))
        << report.output;
    EXPECT_EQ(report.status, kCannotTellBit) << report.output;
  }
  holder.KillAndReap();
  umount2(point.path().c_str(), MNT_DETACH);
  server.KillAndReap();
}

}  // namespace
