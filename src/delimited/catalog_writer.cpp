/*
 * Builds the catalog text that the import writes: the title line and, for each record, an item
 * made of a heading line and its description lines. append_item writes whatever the record holds.
 * append_whole_item first rejects records that would not make a valid item. It then builds the
 * heading with append_item on a map cut to the heading entries, and appends the checked
 * description lines only when every check passed.
 */
#include "delimited/catalog_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "text/text.h"

namespace ventax::delimited {

namespace {

// The price starts once the width count w reaches this value.
constexpr std::size_t price_column = 68;

// The field must be mapped; at() throws std::out_of_range when the index lies outside the record's
// fields.
std::string_view text_of(const FieldTable& record, const std::optional<int>& field) {
  return std::string_view(record.fields.at(static_cast<std::size_t>(*field)));
}

}  // namespace

void append_title_line(std::string& out, std::string_view title, std::string_view password) {
  std::string line(title);
  std::string typed_password(password);
  text::trim_blanks(line, text::trim_both);
  text::trim_blanks(typed_password, text::trim_both);
  // Trimming comes first, so a password of only blanks adds no separator.
  if (!typed_password.empty()) line += " | " + typed_password;
  text::clean_text(line);
  out += line;
  out += "\r\n";
}

std::string format_price(float price) {
  char text[64];
  // "%8.2f" pads to at least eight characters, so 12.5 gives "   12.50"; prices of 100000 or more
  // run longer.
  int length = std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(price));
  return std::string(text, static_cast<std::size_t>(length));
}

void append_item(std::string& out, const FieldTable& record, const FieldMap& map,
                 std::int64_t item_number, std::optional<float> typed_price) {
  std::size_t w;
  if (const std::optional<int>& field = map[order_number_entry]) {
    std::string_view order_number = text_of(record, field);
    out += '~';
    out += order_number;
    out += "   ";
    w = order_number.size() + 3;
  } else {
    out += "~ ";
    w = 2;
  }

  if (const std::optional<int>& field = map[description_entry]) {
    std::string_view description = text_of(record, field);
    out += description;
    out += ' ';
    w += description.size() + 3;
  } else {
    out += "Item # ";
    out += std::to_string(item_number);
    out += ' ';
    w += 13;
  }

  // Example: order number "A12" gives w = 6, and the title "Lamp" adds 4 + 3, making w = 13, so 55
  // blanks come before the price.
  if (w < price_column) out.append(price_column - w, ' ');
  if (const std::optional<int>& field = map[price_entry]) {
    out += text_of(record, field);
  } else if (typed_price) {
    out += format_price(*typed_price);
  } else {
    out += "    0.00";
  }
  out += "\r\n";

  // Description entries that are unmapped or empty write no line here, while append_whole_item
  // keeps empty lines that come before a later text.
  for (int entry = first_line_entry; entry < field_map_size; ++entry) {
    if (!map[entry]) continue;
    std::string_view line = text_of(record, map[entry]);
    if (line.empty()) continue;
    out += line;
    out += "\r\n";
  }
}

namespace {

// Breaks a text at blanks into lines of at most catalog_line_length characters; false when a
// word is longer than a line.
bool wrap_text(std::string_view text, std::vector<std::string_view>& lines) {
  // Each pass cuts at the last blank within the first 79 characters, dropping the line's trailing
  // blanks and the rest's leading blanks. A cut at 0, or no blank at all, would leave a piece
  // longer than a line.
  while (text.size() > catalog_line_length) {
    std::size_t cut = text.rfind(' ', catalog_line_length);
    if (cut == std::string_view::npos || cut == 0) return false;
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty()) lines.push_back(text);
  return true;
}

std::string field_name(int field) { return "field " + std::to_string(field + 1); }

}  // namespace

std::string append_whole_item(std::string& out, const FieldTable& record, const FieldMap& map,
                              std::int64_t item_number, std::optional<float> typed_price,
                              bool wrap) {
  // Any mapped field that was cut short or holds a control character fails the whole record.
  for (const std::optional<int>& field : map) {
    if (!field) continue;
    if (record.control_character[*field]) return field_name(*field) + " holds a control character";
    if (record.overlong[*field]) {
      return field_name(*field) + " is longer than " + std::to_string(FieldTable::kept_length) +
             " characters";
    }
  }
  // Only the heading entries are copied, so heading holds just the heading line and its CR LF.
  FieldMap heading_map{};
  std::copy_n(map.begin(), first_line_entry, heading_map.begin());
  std::string heading;
  append_item(heading, record, heading_map, item_number, typed_price);
  const std::size_t heading_length = heading.size() - 2;
  if (heading_length > catalog_line_length) {
    return "the heading line (order number, title and price) would be " +
           std::to_string(heading_length) + " characters, more than " +
           std::to_string(catalog_line_length);
  }
  // An empty line between texts is the item's own spacing and stays; empty fields after the
  // last text are only the record's width.
  int last_text_entry = first_line_entry - 1;
  // Example: texts in description entries 1 and 3 with entry 2 empty give three lines, the middle
  // one empty; an empty entry 4 after them writes nothing.
  for (int entry = first_line_entry; entry < field_map_size; ++entry) {
    if (map[entry] && !text_of(record, map[entry]).empty()) last_text_entry = entry;
  }
  std::vector<std::string_view> lines;
  for (int entry = first_line_entry; entry <= last_text_entry; ++entry) {
    if (!map[entry]) continue;
    std::string_view text = text_of(record, map[entry]);
    if (text.empty()) {
      lines.emplace_back();
      continue;
    }
    const std::string where = "description line " + std::to_string(entry - first_line_entry + 1);
    if (text.front() == '~') return where + " starts with '~', which would begin a new item";
    if (text.size() > catalog_line_length && !wrap) {
      return where + " is " + std::to_string(text.size()) + " characters, more than " +
             std::to_string(catalog_line_length) + " (--wrap wraps it)";
    }
    if (!wrap_text(text, lines)) {
      return where + " holds a word longer than " + std::to_string(catalog_line_length) +
             " characters";
    }
  }
  // The count is taken after wrapping, so a wrapped text can push an item past the limit.
  if (lines.size() > static_cast<std::size_t>(description_line_limit)) {
    return "the description takes " + std::to_string(lines.size()) + " lines, more than " +
           std::to_string(description_line_limit);
  }
  // out is written only here, after every check has passed.
  out += heading;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return {};
}

}  // namespace ventax::delimited
