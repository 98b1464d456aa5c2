// memcpy, memmove, memset, memcmp and strlen for the program without a C library: the compiler
// emits calls to them for copies, fills and comparisons, and they are the same on every
// processor. memcpy, which carries every progress line into its buffer, copies a word at a time;
// the others are small and plain, a byte at a time.
//
// Built with -fno-tree-loop-distribute-patterns (runtime/CMakeLists.txt): otherwise the compiler
// recognises each loop as what it is and turns it into a call of the routine itself.

#include <cstddef>

namespace {

// A word read or written at any address, of any type: the compiler takes the processor's own
// access for an address that may be unaligned (plain loads where the processor allows them,
// byte or pair loads where it does not).
using Word = std::size_t;
typedef Word __attribute__((may_alias, aligned(1))) AnyWord;

}  // namespace

extern "C" {

// Each word is read whole before it is written, so that memmove can copy to a lower overlapping
// place through this too.
void* memcpy(void* target, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(target);
  const auto* from = static_cast<const unsigned char*>(source);
  std::size_t at = 0;
  for (; count - at >= sizeof(Word); at += sizeof(Word)) {
    *reinterpret_cast<AnyWord*>(to + at) = *reinterpret_cast<const AnyWord*>(from + at);
  }
  for (; at < count; ++at) to[at] = from[at];
  return target;
}

void* memmove(void* target, const void* source, std::size_t count) {
  auto* to = static_cast<unsigned char*>(target);
  const auto* from = static_cast<const unsigned char*>(source);
  // The target does not start inside the source: from the start; else from the end.
  if (reinterpret_cast<std::size_t>(to) - reinterpret_cast<std::size_t>(from) >= count) {
    return memcpy(target, source, count);
  }
  while (count != 0) {
    --count;
    to[count] = from[count];
  }
  return target;
}

void* memset(void* target, int value, std::size_t count) {
  auto* to = static_cast<unsigned char*>(target);
  for (std::size_t at = 0; at < count; ++at) to[at] = static_cast<unsigned char>(value);
  return target;
}

int memcmp(const void* first, const void* second, std::size_t count) {
  const auto* left = static_cast<const unsigned char*>(first);
  const auto* right = static_cast<const unsigned char*>(second);
  for (std::size_t at = 0; at < count; ++at) {
    if (left[at] != right[at]) return left[at] - right[at];
  }
  return 0;
}

std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

}  // extern "C"
