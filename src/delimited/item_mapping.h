// The import's items: which fields of a record of a delimited file become the heading line's
// order number, title and price and which become description lines, by the field map of the
// marks. The lines themselves are written by the catalog writer (catalog/catalog_writer.h).
//
// Both functions keep what a reader of the catalog would not get back as written (a blank
// inside the order number or the price, a description line starting with '~') in the form the
// catalog writer gives it, and name each such text in the changes they return, so that nothing
// is changed in silence. A mapped order number that is empty (or blanks only) before a title or
// price is written as one no-break space (byte 255), so that the title's first word (or the
// price) does not become the order number; the caller tells it (empty_order_number below).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_writer.h"
#include "delimited/field_table.h"
#include "delimited/marks.h"

namespace ventax::delimited {

// Appends the item of one record of the classic reader: a heading line
// (catalog::append_heading_line) of the mapped order number and description title (or none),
// and the price: the mapped field's text, else the typed price as "%8.2f", else "    0.00";
// then the mapped description lines 1 to 12 in that order, each when its text is not empty.
// typed_price counts only when the map has no price entry. Returns the changes.
std::vector<std::string> append_item(std::string& out, const FieldTable& record,
                                     const FieldMap& map, std::int64_t item_number,
                                     std::optional<float> typed_price);

struct WholeItem {
  std::string problem;               // why nothing was appended; empty when it was
  std::vector<std::string> changes;  // texts written otherwise than the record holds them
};

// Appends the item of a record of the standard reader only when it can be written whole:
// every mapped field kept all its text and holds no control character, the heading line fits
// the catalog line length, each description line fits too (or, with `wrap`, is broken at blanks
// onto following lines), and the item keeps to 12 description lines.
// - Heading fields: a line break in them is a blank, outer blanks go.
// - Description fields: each line break (LF, as the reader leaves CR LF) starts a new
//   description line; a line keeps its leading blanks and loses its trailing ones. An empty
//   mapped field before a later description text is an empty description line; empty fields
//   after the last text write nothing.
// Otherwise appends nothing and says what is wrong in `problem`.
// Whether the record's mapped order number is empty (blanks and line breaks only) while the
// heading line has text after it: it is then written as a no-break space.
bool empty_order_number(const FieldTable& record, const FieldMap& map);

WholeItem append_whole_item(std::string& out, const FieldTable& record, const FieldMap& map,
                            std::int64_t item_number, std::optional<float> typed_price, bool wrap);

}  // namespace ventax::delimited
