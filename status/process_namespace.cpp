#include "status/process_namespace.hpp"

#include <cstddef>
#include <string_view>

#include "names/option_names.hpp"
#include "runtime/process.hpp"
#include "status/proc_files.hpp"
#include "status/text_search.hpp"

namespace status {
namespace {

// The kernel gives its initial process namespace this fixed inode number; a namespace made later
// gets one from a range above it.
constexpr std::string_view kInitialNamespace = "pid:[4026531836]";

bool StatedWhole(char** environment) {
  if (environment == nullptr) return false;
  for (char** entry = environment; *entry != nullptr; ++entry) {
    if (names::IsArgument(*entry, kWholeNamespaceSetting)) return true;
  }
  return false;
}

}  // namespace

void LookAtProcessNamespace(Facts& facts) {
  ProcessNamespaceFact& space = facts.processNamespace;
  char link[64];
  const long length = ReadLink("/proc/self/ns/pid", link, sizeof link);
  if (length < 0) {
    space.kind = ProcessNamespaceFact::Unknown;
    space.error = static_cast<int>(-length);
    return;
  }
  space.kind = SameText(std::string_view(link, static_cast<std::size_t>(length)), kInitialNamespace)
                   ? ProcessNamespaceFact::Initial
                   : ProcessNamespaceFact::Other;
  space.statedWhole =
      space.kind == ProcessNamespaceFact::Other && StatedWhole(runtime::StartValues.environment);
}

}  // namespace status
