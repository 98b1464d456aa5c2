#pragma once

// Reads the progress lines of a copy that ran to its end, on one directory or on a shared one.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/launch_fixture.hpp"

namespace test_support {

// The number after `text` on a line that starts with it: an optional minus and decimal digits,
// and nothing else; nothing when the line has another form.
inline std::optional<int> NumberAfter(std::string_view line, std::string_view text) {
  if (!line.starts_with(text)) return std::nullopt;
  const std::string_view rest = line.substr(text.size());
  int number = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) {
    return std::nullopt;
  }
  return number;
}

// The numbers of a copy's output that ran to its end: the count it found when it recorded its
// launch (M1) and the one it left when it gave its unit back (M5).
struct FinishedRun {
  int recorded;
  int returned;
};

// Parses the output of a copy that ran to its end: M1, M2, any number of M3 with a count above
// 0, M4, M5. Nothing when the output has another form.
inline std::optional<FinishedRun> ParseFinishedRun(const std::string& output) {
  if (!output.ends_with("\n")) return std::nullopt;
  const auto lines = LinesOf(output);
  if (lines.size() < 4 || lines[1] + "\n" != M2() || lines[lines.size() - 2] + "\n" != M4()) {
    return std::nullopt;
  }
  for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
    const auto remaining = NumberAfter(lines[i], kHoldingText);
    if (!remaining || *remaining <= 0) return std::nullopt;
  }
  const auto recorded = NumberAfter(lines.front(), kRecordingText);
  const auto returned = NumberAfter(lines.back(), kReleasingText);
  if (!recorded || !returned) return std::nullopt;
  return FinishedRun{*recorded, *returned};
}

}  // namespace test_support
