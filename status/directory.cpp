#include "status/directory.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <initializer_list>

#include "names/file_names.hpp"
#include "runtime/io_result.hpp"
#include "runtime/system_calls.hpp"
#include "runtime/text_file.hpp"
#include "runtime/whole_number_io.hpp"

namespace status {
namespace {

// Reads the file as a launch reads it (open, number, rest of line, close) and takes the code
// the first failing step leaves, instead of stopping.
NumberFact ReadNumberFile(const char* name, bool missingIsCreated) {
  // A record of its own, on the stack: the launch sequence's records stay untouched.
  runtime::TextFile file{};
  NumberFact fact;
  runtime::IoResultCode = 0;
  runtime::Bind(file, name);
  runtime::OpenForReading(file);
  if (runtime::IoResultCode == runtime::kFileNotFound) {
    fact.kind = NumberFact::Missing;
    fact.code = missingIsCreated ? 0 : runtime::kFileNotFound;
    runtime::IoResultCode = 0;
    return fact;
  }
  runtime::os::FileStatus status{};
  const bool opened = runtime::IoResultCode == 0;
  if (opened && runtime::os::Fstat(file.handle, status) < 0) status.size = -1;
  runtime::ReadWholeNumber(file, fact.value);
  runtime::SkipRestOfLine(file);
  runtime::Close(file);
  fact.code = runtime::IoResultCode;
  runtime::IoResultCode = 0;
  if (fact.code == 0) {
    fact.kind = NumberFact::Number;
    fact.empty = status.size == 0;
    return fact;
  }
  fact.kind =
      fact.code == runtime::kInvalidNumber ? NumberFact::NotANumber : NumberFact::Unreadable;
  // A failed read leaves the file open: close it all the same.
  if (file.mode == runtime::FileMode::Input) runtime::Close(file);
  runtime::IoResultCode = 0;
  return fact;
}

// The time of day in seconds; false with the error when the clock fails.
bool Now(std::int64_t& seconds, int& error) {
  runtime::os::TimeValue now{};
  const long result = runtime::os::ClockGettime(CLOCK_REALTIME, now);
  if (result < 0) {
    error = static_cast<int>(-result);
    return false;
  }
  seconds = now.seconds;
  return true;
}

// Opens the name with flags (O_PATH: the name itself, not its content), runs look on the handle
// and closes it again. The result is look's, or the failed open's: negated error numbers.
template <typename Look>
long LookThrough(const char* name, int flags, Look look) {
  const long handle = runtime::os::Open(name, O_PATH | flags, 0);
  if (handle < 0) return handle;
  const long result = look(static_cast<int>(handle));
  runtime::os::Close(static_cast<int>(handle));
  return result;
}

// The look at one lock file. O_PATH reaches the name itself, whatever it is, without reading it;
// a symbolic link is not followed, since a launch's exclusive create fails on it too. The handle
// of the first look that finds the lock held stays open (handle), so that while the look goes
// on no other lock file can get its inode: a lock file with the same identity at the last look
// is the same file, held all the while.
void LookAtLock(LockFact& lock, const std::int64_t* now) {
  long handle;
  long result;
  runtime::os::FileDetails status{};
  // A shared file system answers ESTALE for a file that another host removed while the name was
  // looked up; the name is then looked up afresh, a few times at most.
  for (int tries = 0;; ++tries) {
    handle = runtime::os::Open(lock.name, O_PATH | O_NOFOLLOW, 0);
    result = handle < 0 ? handle : runtime::os::FileDetailsOf(static_cast<int>(handle), status);
    if (result != runtime::os::ErrorResult(ESTALE) || tries == 3) break;
    if (handle >= 0) runtime::os::Close(static_cast<int>(handle));
  }
  lock.heldThroughout = false;
  if (handle == runtime::os::ErrorResult(ENOENT)) {
    lock.kind = LockFact::Free;
    return;
  }
  if (result < 0) {
    if (handle >= 0) runtime::os::Close(static_cast<int>(handle));
    lock.kind = LockFact::Unknown;
    lock.error = static_cast<int>(-result);
    return;
  }
  const bool sameFile =
      lock.handle >= 0 && lock.device == status.device && lock.inode == status.inode;
  if (lock.handle < 0) {
    lock.handle = static_cast<int>(handle);
  } else {
    runtime::os::Close(static_cast<int>(handle));
  }
  lock.heldThroughout = sameFile;
  lock.kind = LockFact::Held;
  lock.ageKnown = now != nullptr;
  if (now != nullptr) lock.heldSeconds = *now - status.modifiedSeconds;
  lock.device = status.device;
  lock.inode = status.inode;
  lock.owner = status.owner;
  lock.ownerAsCreated = status.changedSeconds == status.modifiedSeconds &&
                        status.changedNanoseconds == status.modifiedNanoseconds;
}

struct FileSystemType {
  std::uint32_t magic;
  char name[8];
};

// File systems whose directories other hosts may share: copies there cannot all be seen from
// here. Any FUSE file system counts, since most of them (GlusterFS, sshfs, s3fs) are.
constexpr FileSystemType kSharedFileSystems[] = {
    {0x65735546, "FUSE"},   {0x6969, "NFS"},      {0x00C36400, "CephFS"}, {0xFF534D42, "CIFS"},
    {0xFE534D42, "SMB2"},   {0x517B, "SMB"},      {0x5346414F, "AFS"},    {0x6B414653, "AFS"},
    {0x73757245, "Coda"},   {0x01021997, "9P"},   {0x7461636F, "OCFS2"},  {0x01161970, "GFS2"},
    {0x0BD00BD0, "Lustre"}, {0x47504653, "GPFS"}, {0x19830326, "FhGFS"},
};

}  // namespace

void LookAtNumberFiles(Facts& facts) {
  facts.limit = ReadNumberFile(names::kLimitFileName, false);
  facts.count = ReadNumberFile(names::kCounterFileName, true);
}

void LookAtLocks(Facts& facts) {
  std::int64_t now = 0;
  const bool clockRead = Now(now, facts.clockError);
  for (LockFact* lock : {&facts.counterLock, &facts.mainLock}) {
    LookAtLock(*lock, clockRead ? &now : nullptr);
  }
}

void ReleaseLocks(Facts& facts) {
  for (LockFact* lock : {&facts.counterLock, &facts.mainLock}) {
    if (lock->handle >= 0) runtime::os::Close(lock->handle);
    lock->handle = -1;
  }
}

// File systems that store the user that created a file as its owner.
constexpr std::uint32_t kOwnerStoring[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // XFS
    0x9123683E,  // Btrfs
    0x01021994,  // tmpfs
    0xF2F52010,  // F2FS
    0x2FC12FC1,  // ZFS
};

void WeighOwners(Facts& facts) {
  OwnersFact& owners = facts.owners;
  owners.ownerCount = 0;
  owners.premise = OwnersFact::NoLockHeld;
  for (const LockFact* lock : {&facts.counterLock, &facts.mainLock}) {
    if (lock->kind != LockFact::Held) continue;
    owners.owners[owners.ownerCount++] = lock->owner;
    if (!lock->ownerAsCreated) owners.premise = OwnersFact::OwnerChanged;
  }
  if (owners.premise == OwnersFact::OwnerChanged) return;
  if (owners.ownerCount == 0) {
    owners.premise = OwnersFact::NoLockHeld;
    return;
  }
  bool stored = false;
  for (const std::uint32_t type : kOwnerStoring) stored = stored || facts.fileSystem.type == type;
  if (facts.fileSystem.kind != FileSystemFact::Local || !stored) {
    owners.premise = OwnersFact::NoOwnersStored;
  } else if (facts.fileSystem.idmapped) {
    owners.premise = OwnersFact::IdmappedMount;
  } else if (facts.fileSystem.alsoThrough != nullptr) {
    owners.premise = OwnersFact::ThroughOtherPath;
  } else {
    owners.premise = OwnersFact::Holds;
  }
}

void LookAtFileSystem(Facts& facts) {
  FileSystemFact& fact = facts.fileSystem;
  std::uint32_t type = 0;
  const long result =
      LookThrough(".", O_DIRECTORY, [&](int handle) { return runtime::os::Fstatfs(handle, type); });
  if (result < 0) {
    fact.kind = FileSystemFact::Unknown;
    fact.error = static_cast<int>(-result);
    return;
  }
  fact.kind = FileSystemFact::Local;
  fact.type = type;
  for (const auto& shared : kSharedFileSystems) {
    if (shared.magic == type) {
      fact.kind = FileSystemFact::Shared;
      fact.name = shared.name;
    }
  }
}

}  // namespace status
