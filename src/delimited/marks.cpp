#include "delimited/marks.h"

#include <algorithm>

#include "text/text.h"

namespace ventax::delimited {

namespace {

constexpr int no_kind = -1;
constexpr int free_kind = -2;
constexpr int refused = -3;

// The kind a mark gives its field: an entry of the field map, no_kind, free_kind or refused.
int kind_of(std::string_view mark) {
  std::string trimmed(mark);
  text::trim_blanks(trimmed, text::trim_both);
  if (trimmed.empty()) return free_kind;
  if (text::equals_ignore_case(trimmed, "N")) return order_number_entry;
  if (text::equals_ignore_case(trimmed, "D")) return description_entry;
  if (text::equals_ignore_case(trimmed, "P")) return price_entry;
  if (text::equals_ignore_case(trimmed, "X")) return no_kind;
  for (int line = 1; line <= 12; ++line) {
    if (trimmed == std::to_string(line)) return line + first_line_entry - 1;
  }
  return refused;
}

}  // namespace

bool is_mark(std::string_view mark) { return kind_of(mark) != refused; }

std::optional<FieldMap> parse_marks(std::span<const std::string> marks, int last_field_index) {
  const int last = std::min(last_field_index, field_map_size - 1);
  std::array<int, field_map_size> kinds{};
  int first_free = first_line_entry;
  for (int field = 0; field <= last; ++field) {
    int kind = field < static_cast<int>(marks.size()) ? kind_of(marks[field]) : free_kind;
    if (kind == refused) return std::nullopt;
    if (kind >= first_line_entry) first_free = std::max(first_free, kind + 1);
    kinds[field] = kind;
  }
  int next_free = first_free;
  for (int field = 0; field <= last; ++field) {
    if (kinds[field] == free_kind) kinds[field] = next_free++;
  }
  FieldMap map;
  for (int field = 0; field <= last; ++field) {
    if (kinds[field] >= 0 && kinds[field] < field_map_size) map[kinds[field]] = field;
  }
  return map;
}

std::optional<std::vector<std::string>> split_marks_option(std::string_view list) {
  std::vector<std::string> marks;
  for (;;) {
    std::size_t comma = list.find(',');
    std::string_view mark = list.substr(0, comma);
    if (!is_mark(mark) || marks.size() == field_map_size) return std::nullopt;
    marks.emplace_back(mark);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  marks.resize(field_map_size);
  return marks;
}

std::array<bool, field_map_size> placed_fields(std::span<const std::string> marks,
                                               int last_field_index, const FieldMap& map) {
  std::array<bool, field_map_size> placed{};
  for (const std::optional<int>& field : map) {
    if (field) placed[static_cast<std::size_t>(*field)] = true;
  }
  const int last = std::min(last_field_index, field_map_size - 1);
  for (int field = 0; field <= last && static_cast<std::size_t>(field) < marks.size(); ++field) {
    std::string mark = marks[static_cast<std::size_t>(field)];
    text::trim_blanks(mark, text::trim_both);
    if (!mark.empty()) placed[static_cast<std::size_t>(field)] = true;
  }
  return placed;
}

}  // namespace ventax::delimited
