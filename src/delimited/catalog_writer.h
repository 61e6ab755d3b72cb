// The catalog text that the import writes: the title line, then one item per record, a heading
// line (item mark '~', order number, description title, price placed by the width count w)
// followed by the item's description lines. Every line ends with CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "delimited/field_table.h"
#include "delimited/marks.h"

namespace ventax::delimited {

// Appends the title line: the title, then " | " and the password when the password is not
// empty, both taken without their outer blanks; the whole gets the text clean-up (so an empty
// title gives "| password") and CR LF.
void append_title_line(std::string& out, std::string_view title, std::string_view password);

// Appends the item of one record:
// - order number: "~" + text + 3 blanks (w = length + 3), or "~ " (w = 2) when not mapped;
// - description title: text + 1 blank (w += length + 3), or "Item # n " (w += 13);
// - 68 - w blanks (none when w >= 68), then the price: the mapped field's text unchanged,
//   else the typed price as "%8.2f", else "    0.00"; CR LF;
// - the mapped description lines 1 to 12 in that order, each when its text is not empty.
// typed_price counts only when the map has no price entry.
void append_item(std::string& out, const FieldTable& record, const FieldMap& map,
                 std::int64_t item_number, std::optional<float> typed_price);

// The longest line of catalog text, and the description lines of an item.
inline constexpr std::size_t catalog_line_length = 79;
inline constexpr int description_line_limit = 12;

// Appends the item of a record of the standard reader only when it can be written whole:
// every mapped field kept all its text and holds no control character, the heading line fits
// catalog_line_length, each description line fits too (or, with `wrap`, is broken at blanks
// onto following lines), no description line starts with the item mark '~', and the item keeps
// to 12 description lines. An empty mapped field before a later description text is an empty
// description line; empty fields after the last text write nothing. Otherwise appends nothing
// and returns what is wrong.
std::string append_whole_item(std::string& out, const FieldTable& record, const FieldMap& map,
                              std::int64_t item_number, std::optional<float> typed_price,
                              bool wrap);

// A typed price as the heading line and the screen show it: "%8.2f" ("   12.50").
std::string format_price(float price);

}  // namespace ventax::delimited
