// Reads back the JSON Lines that JsonLinesRecords writes (json_lines_writer.h), and the same
// items as other tools write them: a header line {"catalog":NAME,"title":TITLE}, then one object
// per item with the members "order_number", "title" and "price" and, optionally, "description"
// (an array of at most 12 lines, or one text whose line breaks part its lines) or
// "description_1" to "description_12" (the standard CSV form's columns, as pandas'
// to_json(orient="records", lines=True) writes them back), in any order, and optionally
// "catalog" (a string), which the export of several catalogs gives each item. The heading
// members and description lines may be strings, numbers (kept as written) or null (empty).
// Members the reader does not know are skipped and named in the item (unknown_members). A
// first line that is an item and no header starts a file without one (JsonHeader::absent).
//
// Every line is strict JSON (RFC 8259) in UTF-8: no empty lines, no comments, no trailing
// commas, no duplicate members. A byte-order mark is skipped at the start of the file only;
// lines may end with CR LF. Texts come back in code page 437 exactly as written (blanks,
// quotation marks, commas and control characters kept), composed as text/stored_text.h says; a
// character code page 437 has no form for becomes its look-alike or '?', each told in the
// item's `replaced`. A text holding NUL, CR or LF, which a catalog line cannot hold, is refused.
//
// Memory stays flat: a line longer than the limit (1 MB unless told) is refused by its number
// and skipped without being held. Every refusal names the line it is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "delimited/field_table.h"
#include "files/file_system.h"
#include "text/stored_text.h"

namespace ventax::delimited {

// A character of a text that did not become its own byte: the column (in characters) of the
// string that held it, and what became of it (its column counts within that string).
struct JsonReplaced {
  std::uint64_t column;
  text::Replacement replacement;
};

struct JsonHeader {
  std::string catalog;  // UTF-8, as written
  std::string title;    // code page 437
  bool absent = false;  // the first line is an item: read_item gives it first
  std::vector<std::string> unknown_members;
  std::vector<JsonReplaced> replaced;
};

struct JsonItem {
  std::string order_number;  // all code page 437
  std::string title;
  std::string price;
  std::vector<std::string> description;
  // The "catalog" member an export of several catalogs gives each item, UTF-8; empty without.
  std::string catalog;
  // Members skipped, their names as a message shows them (control characters as '?').
  std::vector<std::string> unknown_members;
  std::vector<JsonReplaced> replaced;
};

enum class JsonStatus {
  read,          // the header or an item was read
  end,           // no further line (read_header: the file is empty)
  refused,       // the line is not what it must be; `reason` says why
  input_failed,  // the input could not be read (the file's status() tells)
};

struct JsonRead {
  JsonStatus status;
  std::uint64_t line;  // 1-based; for end, the line after the last
  std::string reason;  // for refused: what is wrong, without the line number
};

class JsonLinesReader {
 public:
  static constexpr std::size_t default_line_limit = 1024 * 1024;

  // The source must outlive the reader.
  explicit JsonLinesReader(files::InputFile& source, std::size_t line_limit = default_line_limit);

  // The first line. Call it once, before read_item.
  JsonRead read_header(JsonHeader& header);
  // The next item. After a refusal the reader stands at the start of the next line.
  JsonRead read_item(JsonItem& item);

 private:
  enum class LineStatus { line, end, too_long, input_failed };
  LineStatus next_line();
  bool fill();
  JsonRead unread(LineStatus status) const;

  files::InputFile& source_;
  std::size_t line_limit_;
  std::vector<std::uint8_t> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  std::string line_;
  std::uint64_t line_number_ = 0;
  bool replay_ = false;  // the first line was an item, to be read again by read_item
};

// The item as the import's field table: order number, title, price, then its description
// lines, each kept to FieldTable::kept_length characters (longer ones are marked overlong).
void fill_fields(const JsonItem& item, FieldTable& table);

}  // namespace ventax::delimited
