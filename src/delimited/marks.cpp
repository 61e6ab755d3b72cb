/*
 * Reads field marks into a field map and checks them, for three sources: marks given directly
 * (parse_marks), the text of the --marks option (marks_option_problem, then split_marks_option)
 * and a header row of the standard CSV export (marks_from_header). kind_of turns one mark into a
 * map entry or one of three negative codes, and every function works from those codes. Empty marks
 * get description lines only after all marks are read, starting after the highest numbered line.
 * So a pass that finds the kinds always comes before the pass that places the free fields.
 */
#include "delimited/marks.h"

#include <algorithm>
#include <utility>

#include "text/text.h"

namespace ventax::delimited {

namespace {

// Negative, so they never collide with a map entry, which is 0 or more: no_kind is X, free_kind an
// empty mark, refused anything else.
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
  for (int line = 1; line <= catalog::description_line_limit; ++line) {
    if (trimmed == std::to_string(line)) return line + first_line_entry - 1;
  }
  return refused;
}

std::string trimmed(std::string_view mark) {
  std::string text(mark);
  text::trim_blanks(text, text::trim_both);
  return text;
}

constexpr std::size_t most_marks = field_map_size;

// The names of the standard export's header row that are not numbered, and their marks.
constexpr std::pair<std::string_view, std::string_view> header_names[] = {
    {"order_number", "N"}, {"title", "D"}, {"price", "P"}, {"description", "1"}, {"catalog", "X"}};
constexpr const char* mark_rule =
    "N (order number), D (description title), P (price), 1-12 (a description line), X (not "
    "used) or nothing (the next free description line)";

}  // namespace

std::optional<FieldMap> parse_marks(std::span<const std::string> marks, int last_field_index) {
  // Marks beyond the map's last field are never read; a negative last_field_index gives a map with
  // no entries.
  const int last = std::min(last_field_index, field_map_size - 1);
  std::array<int, field_map_size> kinds{};
  std::array<bool, field_map_size> taken{};
  int first_free = first_line_entry;
  for (int field = 0; field <= last; ++field) {
    int kind = field < static_cast<int>(marks.size()) ? kind_of(marks[field]) : free_kind;
    if (kind == refused) return std::nullopt;
    // Only entries are taken, so X and empty marks may repeat. first_free ends one past the
    // highest numbered line, so free fields never take a lower line left unused by the numbers.
    if (kind >= 0) {
      // Two fields for one entry: one of them would be lost.
      if (taken[static_cast<std::size_t>(kind)]) return std::nullopt;
      taken[static_cast<std::size_t>(kind)] = true;
    }
    if (kind >= first_line_entry) first_free = std::max(first_free, kind + 1);
    kinds[field] = kind;
  }
  int next_free = first_free;
  for (int field = 0; field <= last; ++field) {
    if (kinds[field] == free_kind) kinds[field] = next_free++;
  }
  FieldMap map;
  for (int field = 0; field <= last; ++field) {
    // Free fields given entries past the map's last entry, and X fields (-1), are left out of the
    // map.
    if (kinds[field] >= 0 && kinds[field] < field_map_size) map[kinds[field]] = field;
  }
  return map;
}

std::optional<std::vector<std::string>> split_marks_option(std::string_view list) {
  // Validates first, so the pieces are at most most_marks and the resize below only pads.
  if (marks_option_problem(list)) return std::nullopt;
  std::vector<std::string> marks;
  for (;;) {
    std::size_t comma = list.find(',');
    // Pieces keep their blanks, which kind_of trims later: "N,,D" gives "N", "" and "D", and a
    // trailing comma gives a final empty mark.
    marks.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  // The padding marks are empty, so fields past the list take the next free lines.
  marks.resize(field_map_size);
  return marks;
}

std::optional<std::string> marks_option_problem(std::string_view list) {
  if (list.empty()) {
    return std::string(
               "--marks is empty: give the marks of fields 1, 2, 3 ... separated by "
               "commas, each one of ") +
           mark_rule;
  }
  std::vector<std::string_view> marks;
  for (;;) {
    std::size_t comma = list.find(',');
    marks.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  if (marks.size() > most_marks) {
    return "--marks holds " + std::to_string(marks.size()) + " marks, more than the " +
           std::to_string(most_marks) + " fields a record can have marked";
  }
  // Holds field number + 1, so 0 can mean unmarked and the message names the earlier field 1-based
  // as it stands.
  std::array<std::size_t, field_map_size> marked_by{};  // field number + 1, or 0
  int first_free = first_line_entry;
  for (std::size_t field = 0; field < marks.size(); ++field) {
    const int kind = kind_of(marks[field]);
    const std::string mark = trimmed(marks[field]);
    if (kind == refused) {
      return "--marks: '" + mark + "' (field " + std::to_string(field + 1) +
             ") is no mark; each mark is one of " + mark_rule;
    }
    if (kind < 0) continue;
    std::size_t& owner = marked_by[static_cast<std::size_t>(kind)];
    if (owner != 0) {
      return "--marks: '" + mark + "' marks fields " + std::to_string(owner) + " and " +
             std::to_string(field + 1) +
             ", so one of them would be lost; N, D, P and each of 1-12 mark one field";
    }
    owner = field + 1;
    if (kind >= first_line_entry) first_free = std::max(first_free, kind + 1);
  }
  int next_free = first_free;
  for (std::size_t field = 0; field < marks.size(); ++field) {
    if (kind_of(marks[field]) != free_kind) continue;
    if (next_free >= field_map_size) {
      return "--marks: the empty mark of field " + std::to_string(field + 1) +
             " would be description line " + std::to_string(next_free - first_line_entry + 1) +
             ", past the 12th; mark the field X or number its lines";
    }
    ++next_free;
  }
  return std::nullopt;
}

std::array<bool, field_map_size> placed_fields(std::span<const std::string> marks,
                                               int last_field_index, const FieldMap& map) {
  std::array<bool, field_map_size> placed{};
  // A map from parse_marks holds field indexes no higher than its last field, within
  // field_map_size.
  for (const std::optional<int>& field : map) {
    if (field) placed[static_cast<std::size_t>(*field)] = true;
  }
  const int last = std::min(last_field_index, field_map_size - 1);
  for (int field = 0; field <= last && static_cast<std::size_t>(field) < marks.size(); ++field) {
    std::string mark = marks[static_cast<std::size_t>(field)];
    text::trim_blanks(mark, text::trim_both);
    // Any mark with text counts, which after a successful parse_marks means X or an entry; an
    // empty mark whose free line fell past the map gets no place.
    if (!mark.empty()) placed[static_cast<std::size_t>(field)] = true;
  }
  return placed;
}

HeaderMarks marks_from_header(const FieldTable& names) {
  HeaderMarks result;
  if (names.field_count > static_cast<std::uint64_t>(FieldTable::slot_count)) {
    result.problem = "its header row has " + std::to_string(names.field_count) +
                     " fields, more than the " + std::to_string(FieldTable::slot_count) +
                     " a record can have marked";
    return result;
  }
  std::array<int, field_map_size> named_by{};  // field number + 1, or 0
  for (int field = 0; field <= names.last_field_index; ++field) {
    // Blanks around a name are no part of it (the standard reader keeps leading blanks).
    std::string name = names.fields[static_cast<std::size_t>(field)];
    text::trim_blanks(name, text::trim_both);
    // A view into `name` or a header_names literal; it is copied into result.marks before `name`
    // goes out of scope at the end of this iteration.
    std::string_view mark;
    for (const auto& [known, its_mark] : header_names) {
      if (text::equals_ignore_case(name, known)) mark = its_mark;
    }
    constexpr std::string_view line_prefix = "description_";
    // "description_" followed by anything kind_of reads as a line, such as "Description_7", gives
    // that line's mark; "description_x" stays unmatched and becomes a problem.
    if (name.size() > line_prefix.size() &&
        text::equals_ignore_case(std::string_view(name).substr(0, line_prefix.size()),
                                 line_prefix) &&
        kind_of(std::string_view(name).substr(line_prefix.size())) >= first_line_entry) {
      mark = std::string_view(name).substr(line_prefix.size());
    }
    if (mark.empty()) {
      result.problem = "its header row names '" + name + "' (field " + std::to_string(field + 1) +
                       "), which --export --csv does not write";
      // Marks gathered so far are dropped, so a problem never comes with part of the marks.
      result.marks.clear();
      return result;
    }
    const int kind = kind_of(mark);
    if (kind >= 0) {
      int& first = named_by[static_cast<std::size_t>(kind)];
      if (first != 0) {
        result.problem = "its header row names '" +
                         names.fields[static_cast<std::size_t>(first - 1)] + "' (field " +
                         std::to_string(first) + ") and '" + name + "' (field " +
                         std::to_string(field + 1) + ") for one place";
        result.marks.clear();
        return result;
      }
      first = field + 1;
    }
    result.marks.emplace_back(mark);
  }
  // Pads to field_map_size with empty marks, as split_marks_option does.
  result.marks.resize(field_map_size);
  return result;
}

}  // namespace ventax::delimited
