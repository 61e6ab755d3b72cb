#include "delimited/item_mapping.h"

#include <algorithm>
#include <vector>

#include "text/text.h"

namespace ventax::delimited {

namespace {

std::string_view text_of(const FieldTable& record, const std::optional<int>& field) {
  return std::string_view(record.fields.at(static_cast<std::size_t>(*field)));
}

}  // namespace

void append_item(std::string& out, const FieldTable& record, const FieldMap& map,
                 std::int64_t item_number, std::optional<float> typed_price) {
  catalog::HeadingTexts heading;
  heading.item_number = item_number;
  if (const std::optional<int>& field = map[order_number_entry]) {
    heading.order_number = text_of(record, field);
  }
  if (const std::optional<int>& field = map[description_entry]) {
    heading.title = text_of(record, field);
  }
  std::string typed;
  if (const std::optional<int>& field = map[price_entry]) {
    heading.price = text_of(record, field);
  } else {
    typed = typed_price ? catalog::format_price(*typed_price) : "    0.00";
    heading.price = typed;
  }
  catalog::append_heading_line(out, heading);

  for (int entry = first_line_entry; entry < field_map_size; ++entry) {
    if (!map[entry]) continue;
    std::string_view line = text_of(record, map[entry]);
    if (!line.empty()) catalog::append_description_line(out, line);
  }
}

namespace {

// Breaks a text at blanks into lines of at most catalog::catalog_line_length characters; false when
// a word is longer than a line.
bool wrap_text(std::string_view text, std::vector<std::string_view>& lines) {
  while (text.size() > catalog::catalog_line_length) {
    std::size_t cut = text.rfind(' ', catalog::catalog_line_length);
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
  for (const std::optional<int>& field : map) {
    if (!field) continue;
    if (record.control_character[*field]) return field_name(*field) + " holds a control character";
    if (record.overlong[*field]) {
      return field_name(*field) + " is longer than " + std::to_string(FieldTable::kept_length) +
             " characters";
    }
  }
  FieldMap heading_map{};
  std::copy_n(map.begin(), first_line_entry, heading_map.begin());
  std::string heading;
  append_item(heading, record, heading_map, item_number, typed_price);
  const std::size_t heading_length = heading.size() - 2;
  if (heading_length > catalog::catalog_line_length) {
    return "the heading line (order number, title and price) would be " +
           std::to_string(heading_length) + " characters, more than " +
           std::to_string(catalog::catalog_line_length);
  }
  // An empty line between texts is the item's own spacing and stays; empty fields after the
  // last text are only the record's width.
  int last_text_entry = first_line_entry - 1;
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
    if (text.size() > catalog::catalog_line_length && !wrap) {
      return where + " is " + std::to_string(text.size()) + " characters, more than " +
             std::to_string(catalog::catalog_line_length) + " (--wrap wraps it)";
    }
    if (!wrap_text(text, lines)) {
      return where + " holds a word longer than " + std::to_string(catalog::catalog_line_length) +
             " characters";
    }
  }
  if (lines.size() > static_cast<std::size_t>(catalog::description_line_limit)) {
    return "the description takes " + std::to_string(lines.size()) + " lines, more than " +
           std::to_string(catalog::description_line_limit);
  }
  out += heading;
  for (std::string_view line : lines) catalog::append_description_line(out, line);
  return {};
}

}  // namespace ventax::delimited
