// The marks of the mapping screen and of the --marks option, and the field map they give.
//
// A mark, compared without regard to case after its outer blanks are removed, is one of:
// "N" (order number), "D" (description title), "P" (price), "1" to "12" (that description
// line), "X" (field not used), or empty (the next free description line, after the highest line
// that a mark 1 to 12 assigns). Anything else ("13", "01", "Q") is refused, and so is a mark
// other than X or empty on two fields: one of the two fields would be lost.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_limits.h"
#include "delimited/field_table.h"

namespace ventax::delimited {

// Entry k of the field map names the field that feeds it, or nothing: entry 0 the order number,
// 1 the description title, 2 the price, 3 to 14 description lines 1 to 12.
inline constexpr int order_number_entry = 0;
inline constexpr int description_entry = 1;
inline constexpr int price_entry = 2;
inline constexpr int first_line_entry = 3;
inline constexpr int field_map_size = catalog::record_field_count;
using FieldMap = std::array<std::optional<int>, field_map_size>;

// The field map of the marks of fields 0 to last_field_index (at most 14; marks missing from
// the span count as empty), or nothing when one of those marks is refused or two of them name
// the same entry. Free fields past description line 12 feed nothing.
std::optional<FieldMap> parse_marks(std::span<const std::string> marks, int last_field_index);

// Which of fields 0 to 14 have a place: those that feed an entry of the map and those with a
// mark of their own (X). Fields past last_field_index, and
// free fields past description line 12, have none.
std::array<bool, field_map_size> placed_fields(std::span<const std::string> marks,
                                               int last_field_index, const FieldMap& map);

// Splits the value of --marks=LIST: the marks of fields 1, 2, 3 ... separated by commas, fields
// past the list having empty marks. Nothing when marks_option_problem finds one.
std::optional<std::vector<std::string>> split_marks_option(std::string_view list);

// Why the value of --marks=LIST would lose fields, naming the mark and the rule, or nothing:
// an empty list, more than 15 marks, a text that is no mark, a mark other than X or empty on
// two fields, or an empty mark that would fall past description line 12.
std::optional<std::string> marks_option_problem(std::string_view list);

// The marks a header row gives when its names are those of the standard CSV export, in any
// order and case: order_number N, title D, price P, description_1 to description_12 those
// lines, description (all lines in one field) line 1, catalog X. Otherwise `problem` says
// why: a name the export does not write, two names for one field, more than 15 fields.
struct HeaderMarks {
  std::vector<std::string> marks;  // 15 marks, when the header is known
  std::string problem;
};
HeaderMarks marks_from_header(const FieldTable& names);

}  // namespace ventax::delimited
