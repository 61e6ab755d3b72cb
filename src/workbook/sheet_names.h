// Names of a workbook's sheets. Spreadsheets refuse a sheet name longer than 31 characters, one
// holding any of []:*?/\ or a control character, one that starts or ends with an apostrophe, an
// empty one, and two names that differ only in case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ventax::workbook {

inline constexpr std::size_t sheet_name_length = 31;

class SheetNames {
 public:
  // The name of a new sheet for `wanted` (UTF-8): each refused character becomes '_', an
  // apostrophe at either end too, an empty name becomes "Sheet", and the name is cut to 31
  // characters. A name taken already (ignoring the case of A to Z) gets " (2)", " (3)" ...,
  // cut before it so that the whole stays within 31 characters. The name is then taken.
  std::string take(std::string_view wanted);

 private:
  bool taken(std::string_view name) const;
  std::vector<std::string> folded_;  // the names taken, A to Z folded to lower case
};

}  // namespace ventax::workbook
