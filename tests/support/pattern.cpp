/*
 * Runs std::regex over a text, whole or in part, and returns the groups as strings of their own.
 */
#include "tests/support/pattern.hpp"

#include <regex>

namespace test_support {

struct Pattern::Compiled {
  std::regex expression;
};

namespace {

// Copies each group, because the match holds only iterators into the searched text.
std::vector<std::string> GroupsOf(const std::smatch& match) {
  std::vector<std::string> groups;
  for (const auto& group : match) groups.push_back(group.str());
  return groups;
}

}  // namespace

// A malformed expression throws std::regex_error here.
Pattern::Pattern(const std::string& expression)
    : compiled_(std::make_unique<Compiled>(Compiled{std::regex(expression)})) {}
// Defaulted where Compiled is complete: in the header, unique_ptr could not delete the incomplete
// type.
Pattern::~Pattern() = default;
// The source is left with a null compiled_, so it must not match again until assigned to.
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

bool Pattern::Matches(const std::string& text) const {
  return std::regex_match(text, compiled_->expression);
}

bool Pattern::FoundIn(const std::string& text) const {
  return std::regex_search(text, compiled_->expression);
}

std::optional<std::vector<std::string>> Pattern::Match(const std::string& text) const {
  std::smatch match;
  if (!std::regex_match(text, match, compiled_->expression)) return std::nullopt;
  return GroupsOf(match);
}

// Leftmost match only: "a(b+)" in "xabbaab" gives {"abb", "bb"}.
std::optional<std::vector<std::string>> Pattern::Search(const std::string& text) const {
  std::smatch match;
  if (!std::regex_search(text, match, compiled_->expression)) return std::nullopt;
  return GroupsOf(match);
}

}  // namespace test_support
