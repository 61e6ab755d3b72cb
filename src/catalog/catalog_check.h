// The check of a catalog source text: every problem at once, as a compiler lists them, instead
// of the compress command stopping at the first.
//
// It reports what the compress command refuses, at the same line (an item over 13 lines, a
// catalog over 796 lines, with the same exemptions for order forms, the main program's own
// texts and the manual), and what would go wrong later: a line over 79 characters after tab
// expansion, a second line that is no heading line (the catalog would export no items), a
// heading line without a blank or without a price, a price with a blank in it where the import
// places prices (after blanks, at the price column: only its last word is read), control bytes
// other than tab, CR and LF, a password longer than the 20 characters export lets the user type,
// and text that an export and import round trip would not give back (a quotation mark followed by a
// comma, a field over 77 characters).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "catalog/catalog_names.h"
#include "files/byte_stream.h"

namespace ventax::catalog {

struct CatalogProblem {
  std::uint64_t line = 0;    // from 1
  std::uint64_t column = 0;  // from 1, in the line as the compress command leaves it (tabs
                             // expanded to the tab width)
  std::string message;
};

// A byte the check reports as a control byte wherever it stands: below 32 but tab, LF and CR,
// and DEL. No text holds one; a file that does is taken for binary.
constexpr bool is_control_byte(std::uint8_t byte) {
  return (byte < 32 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 127;
}

// Reads the text to its end and reports each problem, in the order of the lines; returns how
// many there were. `names` comes from the file's name and says which limits apply; tab stops
// are every `tab_width` columns (0 means 8).
std::uint64_t check_catalog(files::ByteSource& text, const CatalogNames& names, int tab_width,
                            const std::function<void(const CatalogProblem&)>& report);

}  // namespace ventax::catalog
