// The check of a catalog source text: every problem at once, as a compiler lists them, instead
// of the compress command stopping at the first.
//
// Each problem is an error or a warning. An error is what the compress command refuses, or what
// loses text on the way to the main program or back out of it:
// - an item over 13 lines, a catalog over 796 lines, at the line the compress command names
//   (with its exemptions for order forms, the main program's own texts and the manual);
// - a line over 79 characters after tab expansion (no line store slot holds it);
// - a second line that is no heading line (every item after it is lost to the readers);
// - a control byte other than tab, CR and LF (readers end a text at it);
// - a character code page 437 has no form for (stored as '?');
// - a password longer than the 20 characters the export lets the user type.
// A warning is a catalog that compresses and reads back as written, but maybe not as meant, or
// not through every form:
// - a text without items (no second line at all);
// - a byte-order mark inside the text (left out);
// - a heading line without a blank or without a price;
// - a price with a blank in it where the import places prices (after blanks, at the price
//   column: only its last word is read);
// - a price that may be either of two numbers ("1,249": thousands or three decimals);
// - text that the classic layouts would not carry back (a quotation mark followed by a comma, a
//   field over 77 characters).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "catalog/catalog_names.h"
#include "files/byte_stream.h"

namespace ventax::catalog {

enum class Severity { warning, error };

struct CatalogProblem {
  std::uint64_t line = 0;    // from 1
  std::uint64_t column = 0;  // from 1, in the line as the compress command leaves it (tabs
                             // expanded to the tab width)
  Severity severity = Severity::error;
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
