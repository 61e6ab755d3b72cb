#include "delimited/delimiter_guess.h"

#include <array>
#include <cstddef>

namespace ventax::delimited {

namespace {

constexpr std::array<char, 4> candidates = {',', ';', '\t', '|'};

// Counts each candidate outside quotation marks in the line that starts at `at` (a quoted
// field may hold line breaks); moves `at` past the line's end. False when no line is left.
bool count_line(std::string_view head, std::size_t& at, std::array<std::size_t, 4>& counts) {
  counts = {};
  if (at >= head.size()) return false;
  bool quoted = false;
  for (; at < head.size(); ++at) {
    const char c = head[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      if (c == '\r' && at + 1 < head.size() && head[at + 1] == '\n') ++at;
      ++at;
      return true;
    } else if (!quoted) {
      for (std::size_t k = 0; k < candidates.size(); ++k)
        if (c == candidates[k]) ++counts[k];
    }
  }
  return true;
}

}  // namespace

char find_delimiter(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  std::size_t at = 0;
  std::array<std::size_t, 4> first{};
  std::array<std::size_t, 4> second{};
  count_line(head, at, first);
  const bool has_second = count_line(head, at, second);
  std::size_t best = candidates.size();
  bool best_steady = false;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (first[k] == 0) continue;
    const bool steady = has_second && second[k] == first[k];
    if (best == candidates.size() || (steady && !best_steady) ||
        (steady == best_steady && first[k] > first[best])) {
      best = k;
      best_steady = steady;
    }
  }
  return best == candidates.size() ? ',' : candidates[best];
}

std::string_view delimiter_name(char delimiter) {
  switch (delimiter) {
    case ',': return "','";
    case ';': return "';'";
    case '\t': return "tab";
    case '|': return "'|'";
    default: return "?";
  }
}

}  // namespace ventax::delimited
