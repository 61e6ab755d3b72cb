/*
 * Writes catalog records as JSON Lines: a header object with the catalog name and title, then one
 * object per record. Each record's description array is built piece by piece. begin_record opens
 * the object and array, description_part adds text to the current line's string (opening it on
 * first use), end_description closes that string, and end_record closes the array and object.
 * written(true) follows each complete line and written(false) partial output. append_json_text
 * turns code page 437 text into JSON string content.
 */
#include "delimited/json_lines_writer.h"

#include <cstdint>

#include "catalog/price.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace ventax::delimited {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

// A byte below 128 as it goes inside a JSON string.
void append_ascii(std::string& out, char byte) {
  switch (byte) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  const auto value = static_cast<std::uint8_t>(byte);
  if (value < 0x20 || value == 0x7F) {
    out += "\\u00";
    out += hex_digits[value >> 4];
    out += hex_digits[value & 0xF];
    return;
  }
  out += byte;
}

}  // namespace

void append_json_text(std::string& out, std::string_view cp437) {
  for (const char byte : cp437) {
    const auto value = static_cast<std::uint8_t>(byte);
    if (value < 0x80) {
      append_ascii(out, byte);
    } else {
      // A byte of 0x80 or above becomes its Unicode character in code page 437, encoded as UTF-8.
      text::append_utf8(out, text::cp437_to_unicode(value));
    }
  }
}

void JsonLinesRecords::member(std::string_view name, std::string_view cp437_value) {
  out_ += '"';
  out_ += name;
  out_ += "\":\"";
  append_json_text(out_, cp437_value);
  out_ += '"';
}

// "catalog":"NAME", the name in UTF-8 as given when it is, each other byte as code page 437.
void JsonLinesRecords::catalog_member(std::string_view catalog_name) {
  out_ += "\"catalog\":\"";
  std::string_view rest = catalog_name;
  while (!rest.empty()) {
    const auto character = text::decode_utf8(rest);
    // Multi-byte UTF-8 characters are copied as they stand. An ASCII byte, or a byte that does not
    // start valid UTF-8, goes through append_json_text alone, so a stray 0x82 is written as its
    // code page 437 character.
    if (character && character->character >= 0x80) {
      out_.append(rest.substr(0, character->length));
      rest.remove_prefix(character->length);
    } else {
      append_json_text(out_, rest.substr(0, 1));
      rest.remove_prefix(1);
    }
  }
  out_ += '"';
}

void JsonLinesRecords::begin_file(std::string_view catalog_name, std::string_view title) {
  out_ += '{';
  catalog_member(catalog_name);
  out_ += ',';
  member("title", title);
  out_ += "}\n";
  written(true);
}

void JsonLinesRecords::begin_record(std::string_view order_number,
                                    std::string_view description_title, std::string_view price) {
  line_index_ = 0;
  line_open_ = false;
  out_ += '{';
  if (catalog_) {
    catalog_member(*catalog_);
    out_ += ',';
  }
  member("order_number", order_number);
  out_ += ',';
  member("title", description_title);
  out_ += ',';
  const catalog::PriceReading reading =
      prices_as_numbers_ ? catalog::read_price(price) : catalog::PriceReading{};
  // The price is a JSON number only when prices_as_numbers_ is set and the text reads as a number;
  // otherwise it stays a string as written.
  if (reading.is_number()) {
    out_ += "\"price\":";
    out_ += catalog::plain_number(reading.amount);  // a JSON number as it stands
  } else {
    member("price", price);
  }
  out_ += ",\"description\":[";
  written(false);
}

void JsonLinesRecords::description_part(std::string_view text) {
  // Lines past record_description_lines are dropped here and in end_description, so the array
  // holds at most that many.
  if (line_index_ >= record_description_lines) return;
  if (!line_open_) {
    if (line_index_ > 0) out_ += ',';
    out_ += '"';
    line_open_ = true;
  }
  append_json_text(out_, text);
  written(false);
}

void JsonLinesRecords::end_description() {
  if (line_index_ >= record_description_lines) return;
  // A line closed without any part is written as the empty string "".
  if (!line_open_) {
    if (line_index_ > 0) out_ += ',';
    out_ += '"';
  }
  out_ += '"';
  line_open_ = false;
  ++line_index_;
}

void JsonLinesRecords::end_record() {
  out_ += "]}\n";
  written(true);
}

}  // namespace ventax::delimited
