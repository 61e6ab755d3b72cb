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

// A typed price as the heading line and the screen show it: "%8.2f" ("   12.50").
std::string format_price(float price);

}  // namespace ventax::delimited
