// The texts and values of a workbook's cells as the catalog takes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventax::workbook {

// A cell's text in code page 437.
struct CellText {
  std::string text;
  bool overlong = false;           // more than the characters kept; the first ones are kept
  bool control_character = false;  // a control character was dropped
  std::uint64_t replaced = 0;      // characters with no code page 437 form, each now '?'
  char32_t first_replaced = 0;
};

// Turns a cell's UTF-8 text (as expat gives it) into code page 437, keeping `kept` characters:
// the escapes _xHHHH_ of the workbook format become their character (_x005F_ is '_'); a line
// break (LF, CR LF or CR) is one LF; a TAB is a blank; other control characters are dropped.
CellText catalog_text(std::string_view utf8, std::size_t kept);

// A number as a spreadsheet shows it in its general format: at most 15 significant digits,
// no trailing zeros, an exponent only for very large or small numbers ("7", "0.5", "100000",
// "1E+20").
std::string shown_number(double value);
// A price with so many decimals, rounded, with ',' between groups of three when asked:
// "12.50", "1,249.95", "-3.00".
std::string price_text(double value, std::size_t decimals = 2, bool grouped = false);
// The date (and time, when there is one) of a spreadsheet's day number as "2027-03-01" or
// "2027-03-01 12:30:00"; the 1904 system counts from 1904-01-01. Nothing for a number that
// is no date (negative or past the year 9999).
std::optional<std::string> shown_date(double serial, bool from_1904);
// Whether a number format shows dates or times: the built-in formats 14 to 22 and 45 to 47,
// or a format code with d, m, y, h or s outside quotation marks, brackets and escapes.
bool is_date_format(int id, std::string_view code);

}  // namespace ventax::workbook
