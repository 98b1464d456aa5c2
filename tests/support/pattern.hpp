#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// A regular expression (ECMAScript grammar), compiled once. The expression engine stays in
// pattern.cpp: its templates take seconds to compile, so one unit pays for them instead of every
// test that matches text.
class Pattern {
 public:
  explicit Pattern(const std::string& expression);
  ~Pattern();
  Pattern(Pattern&&) noexcept;
  Pattern& operator=(Pattern&&) noexcept;

  // Whether the whole text matches.
  bool Matches(const std::string& text) const;
  // Whether some part of the text matches.
  bool FoundIn(const std::string& text) const;
  // The groups of a match of the whole text, group 0 the whole; nothing when it does not match.
  // A group that took no part in the match is empty.
  std::optional<std::vector<std::string>> Match(const std::string& text) const;
  // The same for the first part of the text that matches.
  std::optional<std::vector<std::string>> Search(const std::string& text) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace test_support
