#include "delimited/catalog_writer.h"

#include <cstdio>

#include "text/text.h"

namespace ventax::delimited {

namespace {

constexpr std::size_t price_column = 68;

std::string_view text_of(const FieldTable& record, const std::optional<int>& field) {
  return std::string_view(record.fields.at(static_cast<std::size_t>(*field)));
}

}  // namespace

void append_title_line(std::string& out, std::string_view title, std::string_view password) {
  std::string line(title);
  std::string typed_password(password);
  text::trim_blanks(line, text::trim_both);
  text::trim_blanks(typed_password, text::trim_both);
  if (!typed_password.empty()) line += " | " + typed_password;
  text::clean_text(line);
  out += line;
  out += "\r\n";
}

std::string format_price(float price) {
  char text[64];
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

  if (w < price_column) out.append(price_column - w, ' ');
  if (const std::optional<int>& field = map[price_entry]) {
    out += text_of(record, field);
  } else if (typed_price) {
    out += format_price(*typed_price);
  } else {
    out += "    0.00";
  }
  out += "\r\n";

  for (int entry = first_line_entry; entry < field_map_size; ++entry) {
    if (!map[entry]) continue;
    std::string_view line = text_of(record, map[entry]);
    if (line.empty()) continue;
    out += line;
    out += "\r\n";
  }
}

}  // namespace ventax::delimited
