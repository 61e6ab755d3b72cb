// Which of the usual delimiters a standard CSV file uses, found from its first bytes: comma,
// semicolon (spreadsheets where the comma is the decimal sign), tab or bar, counted outside
// quotation marks in the first line (the header row or the first record).
#pragma once

#include <string_view>

namespace ventax::delimited {

// The delimiter of the file whose first bytes are `head`: of the four, the one the first line
// holds most often, preferring one the second line holds as often (a record as wide as the
// header), and on a tie the earlier of comma, semicolon, tab and bar. A comma when the first line
// holds none of them.
char find_delimiter(std::string_view head);

// How a note names a delimiter: "','", "';'", "tab", "'|'".
std::string_view delimiter_name(char delimiter);

}  // namespace ventax::delimited
