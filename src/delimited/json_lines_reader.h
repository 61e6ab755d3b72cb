// Reads back the JSON Lines that JsonLinesRecords writes (json_lines_writer.h): a header line
// {"catalog":NAME,"title":TITLE} (and optionally "protected":true or false), then one object per
// item with exactly the members "order_number", "title", "price" (strings; the price may also be a
// JSON number, kept as written) and "description" (an array of at most 12 strings), in any order,
// and optionally "catalog" (a string), which the export of several catalogs gives each item.
//
// Every line is strict JSON (RFC 8259) in UTF-8: no empty lines, no comments, no trailing
// commas, no duplicate or unknown members. A byte-order mark is skipped at the start of the
// file only; lines may end with CR LF. Texts come back in code page 437 exactly as written
// (blanks, quotation marks and commas kept); a text holding a control character, or a character
// code page 437 has no form for, is refused rather than changed.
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

namespace ventax::delimited {

struct JsonHeader {
  std::string catalog;  // UTF-8, as written
  std::string title;    // code page 437
  // "protected":true (the member is optional; false or absent: not protected).
  bool protected_by_password = false;
};

struct JsonItem {
  std::string order_number;  // all code page 437
  std::string title;
  std::string price;
  std::vector<std::string> description;
  // The "catalog" member an export of several catalogs gives each item, UTF-8; empty without.
  std::string catalog;
};

enum class JsonStatus {
  read,          // the header or an item was read
  end,           // no further line (read_header: the file is empty)
  refused,       // the line is not what it must be; `reason` says why
  input_failed,  // the input could not be read (the file's status() tells)
  header,        // read_item_or_header: the line was a header (the next catalog's)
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
  // As read_item, but a header line (as the export of several catalogs writes before each
  // catalog's items) is read into `header` and answered with JsonStatus::header.
  JsonRead read_item_or_header(JsonItem& item, JsonHeader& header);

 private:
  // Parses the line read as an item.
  JsonRead parse_item(JsonItem& item);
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
};

// The item as the import's field table: order number, title, price, then its description
// lines, each kept to FieldTable::kept_length characters (longer ones are marked overlong).
void fill_fields(const JsonItem& item, FieldTable& table);

}  // namespace ventax::delimited
