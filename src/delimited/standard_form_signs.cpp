/*
 * Parses the head of a file as standard CSV with the given delimiter into records of fields,
 * setting the doubled-mark and quoted-line-break signs as it goes. It then judges the header-row
 * sign from the first two records.
 */
#include "delimited/standard_form_signs.h"

#include <vector>

#include "catalog/price.h"

namespace ventax::delimited {

namespace {

// A price or a count as people write them (catalog/price.h).
bool looks_like_number(std::string_view field) {
  return catalog::read_price(field).looks_like_number();
}

// True for an empty field too, so an empty name rules out a header row.
bool blank_only(std::string_view field) {
  return field.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::string StandardFormSigns::described() const {
  std::string text;
  auto add = [&text](const char* sign) {
    if (!text.empty()) text += ", ";
    text += sign;
  };
  if (header_row) add("a header row");
  if (doubled_marks) add("doubled quotation marks");
  if (quoted_line_break) add("line breaks inside quotes");
  if (delimiter == ';') add("fields separated by ';'");
  if (delimiter == '\t') add("fields separated by tabs");
  if (delimiter == '|') add("fields separated by '|'");
  return text;
}

StandardFormSigns standard_form_signs(std::string_view head, char delimiter) {
  StandardFormSigns signs;
  signs.delimiter = delimiter;
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  bool at_field_start = true;
  for (std::size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    std::string& field = records.back().back();
    if (quoted) {
      // Inside quotes two marks stand for one literal mark; a mark at the very end of head just
      // closes the quote.
      if (c == '"' && i + 1 < head.size() && head[i + 1] == '"') {
        signs.doubled_marks = true;
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\r' || c == '\n') signs.quoted_line_break = true;
        field += c;
      }
      continue;
    }
    // A mark opens quotes only as a field's first byte; later in a bare field it is text.
    if (c == '"' && at_field_start) {
      quoted = true;
      at_field_start = false;
    } else if (c == delimiter) {
      records.back().emplace_back();
      at_field_start = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < head.size() && head[i + 1] == '\n') ++i;
      // A line end while the record holds only one empty field starts no new record, so
      // "a,b\r\n\r\n1,2" gives two records and a blank line cannot hide the data row.
      if (records.back().size() > 1 || !records.back().back().empty()) {
        records.emplace_back(1);
      }
      at_field_start = true;
    } else {
      field += c;
      at_field_start = false;
    }
  }
  // A header row needs a second record and at least two fields in the first: no first-record field
  // may be blank or number-like, and some field in the second record must look like a number.
  if (records.size() >= 2 && records[0].size() >= 2) {
    bool names = true;
    for (const std::string& field : records[0]) {
      if (blank_only(field) || looks_like_number(field)) names = false;
    }
    bool number_below = false;
    for (const std::string& field : records[1])
      number_below = number_below || looks_like_number(field);
    signs.header_row = names && number_below;
  }
  return signs;
}

}  // namespace ventax::delimited
