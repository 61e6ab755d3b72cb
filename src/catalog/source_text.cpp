/*
 * Splits catalog source lines into their parts: a title line into title and password, a heading
 * line into order number, description title and price. It also expands tabs and shifts password
 * bytes. index_items strips the item marks in a LineStore and counts each item's description
 * lines, so it must run before split_heading, which expects a line without its '~'.
 */
#include "catalog/source_text.h"

#include "text/text.h"

namespace ventax::catalog {

namespace {

// Erases the length difference: for "~  A12 x" the view is "A12 x", 5 of 8 bytes, so 3 are erased.
void strip_item_mark(std::string& line) {
  line.erase(0, line.size() - without_item_mark(line).size());
}

}  // namespace

std::string expand_tabs(std::string_view text, int tab_width) {
  std::string expanded;
  expanded.reserve(text.size());
  for (char c : text) {
    if (c == '\t') {
      // The column is the expanded length so far, so earlier tabs count as their blanks: "ab\tc"
      // at width 8 gets 6 blanks, putting 'c' at column 8.
      expanded.append(tab_blanks(expanded.size(), tab_width), ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

bool is_heading(std::string_view line) { return !line.empty() && line[0] == '~'; }

std::string_view without_item_mark(std::string_view line) {
  // Undefined on an empty line; is_heading rules that out.
  line.remove_prefix(1);
  const std::size_t start = line.find_first_not_of(text::blank);
  return line.substr(start == std::string_view::npos ? line.size() : start);
}

bool shift_password(std::span<std::uint8_t> line, ShiftDirection direction) {
  bool shifting = false;
  bool has_bar = false;
  for (std::uint8_t& byte : line) {
    // CR and LF are tested before shifting and '|' after, so line ends and the bar itself stay
    // unshifted.
    if (byte == '\r' || byte == '\n') shifting = false;
    if (shifting) {
      byte = static_cast<std::uint8_t>(direction == ShiftDirection::apply ? byte + password_shift
                                                                          : byte - password_shift);
    }
    if (byte == '|') shifting = has_bar = true;
  }
  return has_bar;
}

bool shift_password(std::string& line, ShiftDirection direction) {
  return shift_password(std::span(reinterpret_cast<std::uint8_t*>(line.data()), line.size()),
                        direction);
}

TitleParts split_title_line(std::string_view line) {
  std::size_t bar = line.find('|');
  TitleParts parts;
  parts.title = std::string(line.substr(0, bar));
  if (bar != std::string_view::npos) {
    std::string_view rest = line.substr(bar + 1);
    parts.password = std::string(rest.substr(0, rest.find_first_of("\r\n")));
  }
  text::trim_blanks(parts.title, text::trim_both);
  text::trim_blanks(parts.password, text::trim_both);
  return parts;
}

HeadingParts split_heading(std::string_view line) {
  HeadingParts parts;
  std::size_t first = line.find(text::blank);
  if (first == std::string_view::npos) {
    parts.order_number = std::string(line);
    text::clean_text(parts.order_number);
    return parts;
  }
  std::size_t last = line.rfind(text::blank);
  // With one blank, first equals last: the title is empty and the price follows it. "A12 Red lamp
  // 4.50" gives "A12", "Red lamp", "4.50".
  parts.order_number = std::string(line.substr(0, first));
  parts.description_title = std::string(line.substr(first, last - first));
  parts.price = std::string(line.substr(last + 1));
  text::trim_blanks(parts.order_number, text::trim_both);
  text::trim_blanks(parts.description_title, text::trim_both);
  text::clean_text(parts.price);
  return parts;
}

std::vector<ItemEntry> index_items(LineStore& store) {
  std::vector<ItemEntry> items;
  if (store.lines.size() < 2 || !is_heading(store.lines[1])) return items;
  strip_item_mark(store.lines[1]);
  items.push_back({1, 0});
  // A last line without LF lies past line_count and is not indexed.
  for (int i = 2; i < store.line_count && i < static_cast<int>(store.lines.size()); ++i) {
    std::string& line = store.lines[i];
    if (is_heading(line)) {
      strip_item_mark(line);
      items.push_back({i, 0});
    } else {
      ++items.back().description_count;
    }
  }
  return items;
}

}  // namespace ventax::catalog
