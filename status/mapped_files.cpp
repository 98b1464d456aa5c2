#include "status/mapped_files.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "names/program_mark.hpp"
#include "runtime/system_calls.hpp"
#include "status/text_search.hpp"

namespace status {

using namespace std::string_view_literals;
namespace {

// The hexadecimal number at the start of text, up to the first byte that is no hex digit; -1
// when none stands there.
std::int64_t HexAt(std::string_view text, std::size_t& at) {
  std::int64_t value = -1;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0 || value > (INT64_MAX >> 4)) break;
    value = (value < 0 ? 0 : value << 4) + digit;
  }
  return value;
}

// The field after the next run of spaces.
std::size_t NextField(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] != ' ') ++at;
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

// One line: "start-end perms offset major:minor inode path". The device as fstat gives it (the
// kernel's encoding of major and minor), the inode, and the path; false for a line that maps no
// file.
bool MappedFileOf(std::string_view line, FileIdentity& identity, std::string_view& path) {
  std::size_t at = NextField(line, NextField(line, NextField(line, 0)));
  const std::int64_t major = HexAt(line, at);
  if (major < 0 || at >= line.size() || line[at] != ':') return false;
  ++at;
  const std::int64_t minor = HexAt(line, at);
  at = NextField(line, at);
  const std::int64_t inode = NumberAt(line, at);
  at = NextField(line, at);
  if (minor < 0 || inode <= 0 || at >= line.size() || line[at] != '/') return false;
  identity.device = static_cast<std::uint64_t>((minor & 0xff) | (major << 8) |
                                               ((minor & ~std::int64_t{0xff}) << 12));
  identity.inode = static_cast<std::uint64_t>(inode);
  path = std::string_view(line.data() + at, line.size() - at);
  return true;
}

struct Search {
  const FileIdentity& program;
  const FileIdentity& directory;
  const FileIdentity& runs;
  FileIdentity last;  // a run of lines of one file is looked at once
};

// Whether the mapped file is the program or carries its mark; looks at the file by its path.
// A file that cannot be looked at there (gone from its name, as a replaced program is: "(deleted)"
// follows its path; another file under the name now; a mount that may not answer) leaves the
// question open: it never tells that the process has ended.
long IsTheProgram(const Search& search, const FileIdentity& mapped, std::string_view path) {
  if (mapped == search.program) return 1;
  char name[kPathSize];
  FileIdentity found;
  long result = runtime::os::ErrorResult(ESTALE);
  if (path.size() < sizeof name &&
      AnswersWithoutWait(mapped.device, search.program, search.directory)) {
    for (std::size_t at = 0; at < path.size(); ++at) name[at] = path[at];
    name[path.size()] = 0;
    if (IdentityOf(name, found) == 0 && found == mapped) {
      result = FileContains(name, names::kHoldingMainLockLine);
    }
  }
  return result < 0 ? runtime::os::ErrorResult(ESTALE) : result;
}

long LookAtMapping(std::string_view line, void* context) {
  Search& search = *static_cast<Search*>(context);
  FileIdentity mapped;
  std::string_view path;
  if (!MappedFileOf(line, mapped, path) || mapped == search.last || mapped == search.runs) return 0;
  search.last = mapped;
  return IsTheProgram(search, mapped, path);
}

}  // namespace

long MapsTheProgram(const FileIdentity& program, const FileIdentity& directory, std::int32_t pid,
                    const FileIdentity& runs) {
  Search search{program, directory, runs, runs};
  return EachLineOf(ProcessFile(pid, "maps"sv).c_str(), LookAtMapping, &search);
}

}  // namespace status
