// Signs, in the first bytes of a delimited file, that it is standard CSV rather than one of the
// classic layouts: a header row, doubled quotation marks (the classic reader drops them) or a
// quoted field holding a line break (the classic reader ends the record there).
#pragma once

#include <string>
#include <string_view>

namespace ventax::delimited {

struct StandardFormSigns {
  bool header_row = false;         // the first record names fields: none of its fields is
                                   // empty or a number, and the next record holds a number
  bool doubled_marks = false;      // "" inside a quoted field
  bool quoted_line_break = false;  // a quoted field goes on past a line end
  char delimiter = ',';            // the fields are separated by another (the classic: ',')

  bool any() const { return header_row || doubled_marks || quoted_line_break || delimiter != ','; }
  // The signs seen, for a person: "a header row, doubled quotation marks".
  std::string described() const;
};

// Looks at `head`, the first bytes of a file (a record cut at its end counts as far as it
// goes), with `delimiter` between fields.
StandardFormSigns standard_form_signs(std::string_view head, char delimiter = ',');

}  // namespace ventax::delimited
