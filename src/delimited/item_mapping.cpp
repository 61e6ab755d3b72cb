#include "delimited/item_mapping.h"

#include <algorithm>

#include "text/text.h"

namespace ventax::delimited {

namespace {

std::string_view text_of(const FieldTable& record, const std::optional<int>& field) {
  return std::string_view(record.fields.at(static_cast<std::size_t>(*field)));
}

bool blank_text(std::string_view text) {
  return text.find_first_not_of(" \n") == std::string_view::npos;
}

constexpr std::string_view no_break_space(&catalog::no_break_space, 1);

}  // namespace

bool empty_order_number(const FieldTable& record, const FieldMap& map) {
  const std::optional<int>& order_number = map[order_number_entry];
  if (!order_number || !blank_text(text_of(record, order_number))) return false;
  // A heading line with nothing after the order number reads back as it was.
  const std::optional<int>& title = map[description_entry];
  const std::optional<int>& price = map[price_entry];
  return !title || !blank_text(text_of(record, title)) || !price ||
         !blank_text(text_of(record, price));
}

namespace {

// An order number or price as one word: its inner blanks become no-break spaces, its outer
// ones stay as the heading's spacing.
std::string one_word(std::string_view text, const char* what, std::vector<std::string>& changes) {
  const std::size_t first = text.find_first_not_of(text::blank);
  if (first == std::string_view::npos) return std::string(text);
  const std::size_t end = text.find_last_not_of(text::blank) + 1;
  const std::string_view inner = text.substr(first, end - first);
  if (!catalog::holds_blank(inner)) return std::string(text);
  changes.push_back(std::string(what) + " \"" + std::string(inner) +
                    "\" holds a blank, which would split it: written with a no-break space "
                    "(byte 255) for each blank");
  return std::string(text.substr(0, first)) + catalog::as_one_word(inner) +
         std::string(text.substr(end));
}

// The heading line of a record, its texts taken by `take` from the mapped fields.
template <typename Take>
void append_heading(std::string& out, const FieldTable& record, const FieldMap& map,
                    std::int64_t item_number, std::optional<float> typed_price, Take take,
                    std::vector<std::string>& changes) {
  catalog::HeadingTexts heading;
  heading.item_number = item_number;
  std::string order_number, title, price;
  if (const std::optional<int>& field = map[order_number_entry]) {
    order_number = one_word(take(text_of(record, field)), "order number", changes);
    heading.order_number = order_number;
  }
  if (const std::optional<int>& field = map[description_entry]) {
    title = take(text_of(record, field));
    heading.title = title;
  }
  if (const std::optional<int>& field = map[price_entry]) {
    price = one_word(take(text_of(record, field)), "price", changes);
  } else {
    price = typed_price ? catalog::format_price(*typed_price) : "    0.00";
  }
  heading.price = price;
  // "~   Brass lamp" would read back with "Brass" as the order number.
  if (empty_order_number(record, map)) heading.order_number = no_break_space;
  catalog::append_heading_line(out, heading);
}

std::string description_line(std::string_view line, const std::string& where,
                             std::vector<std::string>& changes) {
  if (catalog::begins_item(line)) {
    changes.push_back(where +
                      " puts '~' at the start of a line, which would begin a new item: written "
                      "after a blank");
  }
  return catalog::as_description_line(line);
}

std::string where_of(int entry) {
  return "description line " + std::to_string(entry - first_line_entry + 1);
}

}  // namespace

std::vector<std::string> append_item(std::string& out, const FieldTable& record,
                                     const FieldMap& map, std::int64_t item_number,
                                     std::optional<float> typed_price) {
  std::vector<std::string> changes;
  append_heading(
      out, record, map, item_number, typed_price,
      [](std::string_view text) { return std::string(text); }, changes);
  for (int entry = first_line_entry; entry < field_map_size; ++entry) {
    if (!map[entry]) continue;
    std::string_view line = text_of(record, map[entry]);
    if (!line.empty()) {
      catalog::append_description_line(out, description_line(line, where_of(entry), changes));
    }
  }
  return changes;
}

namespace {

// Hands each line of a text broken at blanks into lines of at most the catalog line length to
// `emit`; false when a word is longer than a line.
template <typename Emit>
bool wrap_text(std::string_view text, Emit& emit, std::string& problem) {
  while (text.size() > catalog::catalog_line_length) {
    std::size_t cut = text.rfind(' ', catalog::catalog_line_length);
    if (cut == std::string_view::npos || cut == 0) return false;
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    problem = emit(line);
    if (!problem.empty()) return true;
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (!text.empty()) problem = emit(text);
  return true;
}

std::string field_name(int field) { return "field " + std::to_string(field + 1); }

// A heading field's text: line breaks are blanks, outer blanks go.
std::string heading_text(std::string_view field) {
  std::string text(field);
  std::replace(text.begin(), text.end(), '\n', text::blank);
  text::trim_blanks(text, text::trim_both);
  return text;
}

// Hands the description lines of one field (description line `entry`) to `emit`, each line
// break starting a new one; empty when they can be written, else what is wrong (`emit`'s
// answer included).
template <typename Emit>
std::string field_lines(std::string_view text, int entry, bool wrap, Emit& emit) {
  for (;;) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && line.back() == text::blank) line.remove_suffix(1);
    std::string problem;
    if (line.size() > catalog::catalog_line_length && !wrap) {
      return where_of(entry) + " is " + std::to_string(line.size()) + " characters, more than " +
             std::to_string(catalog::catalog_line_length) + " (--wrap wraps it)";
    }
    if (line.empty()) {
      problem = emit(line);
    } else if (!wrap_text(line, emit, problem)) {
      return where_of(entry) + " holds a word longer than " +
             std::to_string(catalog::catalog_line_length) + " characters";
    }
    if (!problem.empty()) return problem;
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
}

// Why a field the map uses can't be taken at all: a control character in it, or more than the
// table keeps; empty when there is no such field.
std::string field_fault(const FieldTable& record, const FieldMap& map) {
  for (const std::optional<int>& field : map) {
    if (!field) continue;
    if (record.control_character[*field]) return field_name(*field) + " holds a control character";
    if (record.overlong[*field]) {
      return field_name(*field) + " is longer than " + std::to_string(FieldTable::kept_length) +
             " characters";
    }
  }
  return {};
}

}  // namespace

WholeItem append_whole_item(std::string& out, const FieldTable& record, const FieldMap& map,
                            std::int64_t item_number, std::optional<float> typed_price, bool wrap) {
  WholeItem item;
  item.problem = field_fault(record, map);
  if (!item.problem.empty()) return item;
  // The item goes straight into `out`, which is cut back to where it was when it can't be
  // written whole.
  const std::size_t start = out.size();
  append_heading(out, record, map, item_number, typed_price, heading_text, item.changes);
  const std::size_t heading_length = out.size() - start - 2;
  if (heading_length > catalog::catalog_line_length) {
    out.resize(start);
    item.problem = "the heading line (order number, title and price) would be " +
                   std::to_string(heading_length) + " characters, more than " +
                   std::to_string(catalog::catalog_line_length);
    return item;
  }
  // An empty line between texts is the item's own spacing and stays; empty fields after the
  // last text are only the record's width.
  int last_text_entry = first_line_entry - 1;
  for (int entry = first_line_entry; entry < field_map_size; ++entry) {
    if (map[entry] && !text_of(record, map[entry]).empty()) last_text_entry = entry;
  }
  std::size_t lines = 0;
  for (int entry = first_line_entry; entry <= last_text_entry; ++entry) {
    if (!map[entry]) continue;
    auto emit = [&](std::string_view line) -> std::string {
      ++lines;
      if (catalog::begins_item(line)) {
        item.changes.push_back(where_of(entry) +
                               " puts '~' at the start of a line, which would begin a new item: "
                               "written after a blank");
        if (line.size() + 1 > catalog::catalog_line_length) {
          return where_of(entry) +
                 " puts '~' at the start of a full line, which would begin a new item, and a "
                 "blank before it does not fit the line";
        }
        out += text::blank;
      }
      catalog::append_description_line(out, line);
      return {};
    };
    item.problem = field_lines(text_of(record, map[entry]), entry, wrap, emit);
    if (!item.problem.empty()) {
      out.resize(start);
      return item;
    }
  }
  if (lines > static_cast<std::size_t>(catalog::description_line_limit)) {
    out.resize(start);
    item.problem = "the description takes " + std::to_string(lines) + " lines, more than " +
                   std::to_string(catalog::description_line_limit);
  }
  return item;
}

}  // namespace ventax::delimited
