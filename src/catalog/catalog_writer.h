// Writes catalog source text: the title line, and items as a heading line followed by their
// description lines. Every line ends with CR LF. The item reader (item_reader.h) and the check
// (catalog_check.h) read what is written here.
//
// The writer puts the texts where they are asked to go; whether a reader gets them back (a
// blank inside an order number moves its end into the description title, a description line
// starting with '~' begins an item) is decided by the caller with the helpers below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog_limits.h"

namespace ventax::catalog {

// Appends the title line: the title, then " | " and the password when the password is not
// empty, both taken without their outer blanks; the whole gets the text clean-up (so an empty
// title gives "| password") and CR LF.
void append_title_line(std::string& out, std::string_view title, std::string_view password);

// The texts of a heading line. No order number writes "~ "; no title writes "Item # n".
struct HeadingTexts {
  std::optional<std::string_view> order_number;
  std::optional<std::string_view> title;
  std::int64_t item_number = 0;  // n of "Item # n"
  std::string_view price;
};

// Appends a heading line:
// - order number: "~" + text + 3 blanks (w = length + 3), or "~ " (w = 2);
// - title: text + 1 blank (w += length + 3), or "Item # n " (w += 13);
// - price_column - w blanks (none when w >= price_column), the price, CR LF.
// A line that would be longer than catalog_line_length is narrowed to fit it when it can: first
// the blanks before the price go, then the 3 blanks after the order number, down to 1. A reader
// splits a narrowed line into the same texts. A line too long even with single blanks between
// its texts keeps the usual padding; the caller measures it.
void append_heading_line(std::string& out, const HeadingTexts& heading);

// Appends one description line and its CR LF.
void append_description_line(std::string& out, std::string_view line);

// What a reader would not get back as written, and how it is kept instead:
// - A heading line's order number ends at its first blank and its price starts after its last
//   one, so a blank inside either would move text into the description title. Such a text is
//   kept as one word: each blank becomes the no-break space (code page 437 byte 255), which
//   looks the same on a screen. Outer blanks are the heading's own spacing and are not counted.
// - A description line starting with the item mark '~' would begin a new item. It is kept with
//   one blank before it.
inline constexpr char no_break_space = '\xFF';
bool holds_blank(std::string_view word);
std::string as_one_word(std::string_view word);
bool begins_item(std::string_view line);
std::string as_description_line(std::string_view line);

// A typed price as the heading line and the screen show it: "%8.2f" ("   12.50").
std::string format_price(float price);

}  // namespace ventax::catalog
