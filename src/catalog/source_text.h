// The structure of a catalog source text: the title line with its optional password, items of
// a heading line ('~' in the first column) and description lines, and the password shift that
// a compressed catalog stores its title line with.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_limits.h"

namespace ventax::catalog {

// Added to every password byte (modulo 256) in a compressed catalog. No byte from 32 to 255
// becomes a NUL, CR or LF under it; only the control bytes 16, 26 and 29 would.
inline constexpr std::uint8_t password_shift = 0xF0;

enum class ShiftDirection { apply, remove };

// Tab stops every `tab_width` columns; 0 means 8.
inline constexpr int default_tab_width = 8;

// How many blanks a tab stands for when `column` characters of its line come before it: up to
// the next stop, at least one.
constexpr std::size_t tab_blanks(std::size_t column, int tab_width) {
  const auto width = static_cast<std::size_t>(tab_width == 0 ? default_tab_width : tab_width);
  return width - column % width;
}

// `text` with each tab replaced by its blanks, columns counted from the start of `text`.
std::string expand_tabs(std::string_view text, int tab_width);
// Shifts, in place, every byte after the first '|' up to (not including) the first CR or LF.
// Returns whether the line holds a '|' at all.
bool shift_password(std::span<std::uint8_t> line, ShiftDirection direction);
bool shift_password(std::string& line, ShiftDirection direction);

struct TitleParts {
  std::string title;     // before the first '|', outer blanks removed
  std::string password;  // after the first '|' up to CR, LF or the end, outer blanks removed
};
TitleParts split_title_line(std::string_view line);

struct HeadingParts {
  std::string order_number;
  std::string description_title;
  std::string price;
};
// Splits a heading line that went through index_items: the order number before the first
// blank, the price after the last blank (the line end counts as text, so a line ending in a
// blank has an empty price), the description title between them. A line without any blank
// is all order number, with an empty title and price.
HeadingParts split_heading(std::string_view line);

// The catalog's lines as read back from a compressed catalog. `lines` holds the complete
// lines (each with its line end) and, after them, the last line when it has no LF.
struct LineStore {
  std::vector<std::string> lines;
  int line_count = 0;  // complete lines
};

struct ItemEntry {
  int heading_line = 0;
  int description_count = 0;
};

// Whether a line is a heading line: its first byte is the item mark '~'. To the item index a
// '~' anywhere else is ordinary text.
bool is_heading(std::string_view line);

// A heading line as index_items leaves it: without its item mark and the blanks after it, so
// that it starts with its order number. `line` must be a heading line.
std::string_view without_item_mark(std::string_view line);

// Finds the items: the first heading line must be line 1 of the store, or there are none.
// Each heading line's '~' becomes a blank and its leading blanks are removed, so that it starts
// with its order number.
std::vector<ItemEntry> index_items(LineStore& store);

}  // namespace ventax::catalog
