// The limits of catalog text, and of the delimited records and typed fields that carry it. They
// are rules the program keeps with its own messages, not the sizes of its storage: each is
// written here once, and every check, reader and writer takes it from here.
#pragma once

#include <cstddef>

namespace ventax::catalog {

// A line holds at most 79 characters before its line end: a slot of the line store the main
// program reads is 82 bytes, the text, CR, LF and a zero byte.
inline constexpr std::size_t catalog_line_length = 79;

// An item is its heading line and at most 12 description lines; the compress command refuses
// the 14th line of an item (not in order forms and the main program's own texts), and readers
// hand on only the first 12 description lines.
inline constexpr int description_line_limit = 12;
inline constexpr int item_line_limit = description_line_limit + 1;

// A catalog holds at most 796 lines after its title line (the manual is exempt); the line store
// the main program reads has 798 slots.
inline constexpr int catalog_line_limit = 796;
inline constexpr int line_store_slots = 798;

// The column (from 0) at which the import puts a heading line's price when the texts before it
// leave room.
inline constexpr std::size_t price_column = 68;

// A title and a password where a person types them for a new catalog: the import's title field
// has 30 cells, and the export's password window 20, so no longer password can ever be given.
inline constexpr std::size_t title_length_limit = 30;
inline constexpr std::size_t typed_password_limit = 20;

// A compressed catalog stores the password shifted only within the first 79 bytes of its title
// line (one catalog line); bytes after them are stored as written.
inline constexpr std::size_t shifted_title_bytes = catalog_line_length;

// A record of a delimited file: order number, description title, price and one field per
// description line. The classic reader keeps at most 77 characters of a field and breaks a
// longer text into further fields.
inline constexpr int record_field_count = 3 + description_line_limit;
inline constexpr std::size_t classic_field_length = 77;

}  // namespace ventax::catalog
