#include "status/other_paths.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "runtime/system_calls.hpp"
#include "status/proc_files.hpp"
#include "status/text_search.hpp"

namespace status {
namespace {

// Literal texts as string_views: their lengths known, no strlen at run time.
using namespace std::string_view_literals;

constexpr std::uint32_t kOverlayMagic = 0x794C7630;

// Whether the directory at path (as /proc writes paths: a space, tab, line end or backslash as
// an octal escape) is the working directory or one above it: the directories from the working
// directory up to the root are compared with it by identity. 1 or 0, or the negated error number
// of the look at path.
long HoldsHere(std::string_view path) {
  char name[kPathSize];
  std::size_t length = 0;
  for (std::size_t at = 0; at < path.size() && length + 1 < sizeof name; ++at) {
    if (path[at] == '\\' && at + 3 < path.size()) {
      name[length++] = static_cast<char>((path[at + 1] - '0') * 64 + (path[at + 2] - '0') * 8 +
                                         (path[at + 3] - '0'));
      at += 3;
    } else {
      name[length++] = path[at];
    }
  }
  name[length] = 0;
  FileIdentity top;
  const long result = IdentityOf(name, top);
  if (result < 0) return result;
  // ".", "./..", "./../..": 64 levels at most, which no real path passes.
  char up[3 * 64 + 2] = ".";
  FileIdentity previous{};
  for (std::size_t level = 0; level < 64; ++level) {
    FileIdentity identity;
    if (IdentityOf(up, identity) < 0) return 1;  // the way up is closed: taken as held
    if (identity == top) return 1;
    if (level > 0 && identity == previous) return 0;  // the root
    previous = identity;
    const std::size_t end = 1 + 3 * level;
    up[end] = '/';
    up[end + 1] = '.';
    up[end + 2] = '.';
    up[end + 3] = 0;
  }
  return 1;
}

// Each path of a list separated by separator, given to HoldsHere: 1 when one holds this
// directory (or cannot be looked at), else 0.
long AnyHoldsHere(std::string_view list, char separator) {
  std::size_t start = 0;
  for (std::size_t at = 0; at <= list.size(); ++at) {
    if (at < list.size() && list[at] != separator) continue;
    if (at > start && HoldsHere(std::string_view(list.data() + start, at - start)) != 0) {
      return 1;
    }
    start = at + 1;
  }
  return 0;
}

// A line of /proc/self/mountinfo: "... - overlay SOURCE lowerdir=A:B,upperdir=C,workdir=D".
long OverlayOverHere(std::string_view line, void*) {
  constexpr std::string_view kOverlay = " - overlay ";
  const std::size_t type = Find(line, kOverlay);
  if (type == std::string_view::npos) return 0;
  std::size_t options = Find(line, " "sv, type + kOverlay.size());
  if (options == std::string_view::npos) return 1;
  ++options;
  for (std::size_t start = options; start <= line.size();) {
    std::size_t end = Find(line, ","sv, start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view option(line.data() + start, end - start);
    for (std::string_view key : {"lowerdir="sv, "upperdir="sv}) {
      if (option.size() > key.size() && SameText(Piece(option, 0, key.size()), key) &&
          AnyHoldsHere(Piece(option, key.size(), option.size() - key.size()), ':') != 0) {
        return 1;
      }
    }
    start = end + 1;
  }
  return 0;
}

// A line of the NFS server's exports: the exported path, then its clients.
long ExportHoldsHere(std::string_view line, void*) {
  if (line.empty() || line[0] != '/') return 0;
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  return HoldsHere(Piece(line, 0, end));
}

}  // namespace

void LookForOtherPaths(Facts& facts) {
  FileSystemFact& fact = facts.fileSystem;
  // Any mount of this namespace that maps users may be this directory's (or unreadable: in doubt).
  fact.idmapped = FileContains("/proc/self/mountinfo", kIdmapped) != 0;
  if (fact.type == kOverlayMagic) {
    fact.alsoThrough = "its overlay's layers";
    return;
  }
  const long overlay = EachLineOf("/proc/self/mountinfo", OverlayOverHere, nullptr);
  if (overlay != 0) {
    fact.alsoThrough = "an overlay mount";
    return;
  }
  // Where the kernel's NFS server runs, it lists what it exports.
  const long exported = EachLineOf("/proc/fs/nfsd/exports", ExportHoldsHere, nullptr);
  if (exported == 1) fact.alsoThrough = "an NFS export";
}

const char* ServerOfHere(std::int32_t pid, const char* name) {
  const std::string_view server(name, [&] {
    std::size_t length = 0;
    while (name[length] != 0) ++length;
    return length;
  }());
  if (SameText(server, "glusterfsd"sv)) {
    // A brick's server names its directory: "--brick-name PATH".
    char line[kPathSize];
    const long length = ReadSmallFile(ProcessFile(pid, "cmdline"sv).c_str(), line, sizeof line);
    if (length <= 0) return "glusterfsd";
    const std::string_view arguments(line, static_cast<std::size_t>(length));
    constexpr std::string_view kBrick("--brick-name\0", 13);
    const std::size_t at = Find(arguments, kBrick);
    if (at == std::string_view::npos) return nullptr;
    const std::size_t start = at + kBrick.size();
    std::size_t end = start;
    while (end < arguments.size() && arguments[end] != 0) ++end;
    return HoldsHere(Piece(arguments, start, end - start)) != 0 ? "glusterfsd" : nullptr;
  }
  // Servers whose shares the look cannot read: the kernel's SMB server threads, Samba and the
  // NFS server in user space. The kernel's NFS server is told by its exports.
  if (server.size() >= 5 && SameText(Piece(server, 0, 5), "ksmbd"sv)) return "ksmbd";
  if (SameText(server, "smbd"sv)) return "smbd";
  if (SameText(server, "ganesha.nfsd"sv)) return "ganesha.nfsd";
  return nullptr;
}

}  // namespace status
