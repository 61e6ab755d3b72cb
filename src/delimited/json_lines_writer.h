// JSON Lines (one JSON value per line, UTF-8, lines ended by LF), as web shops, search indexes
// and jq read them. The first line is a header object naming the catalog and holding its title;
// each further line is one item:
//
//   {"catalog":"LAMPS","title":"Desk lamps"}
//   {"order_number":"L-100","title":"Brass lamp","price":"1,249.00","description":["Tall.",""]}
//
// Every value is a string, written as the catalog holds it (leading blanks, quotation marks and
// commas kept; a present empty description line is ""), turned from code page 437 into UTF-8;
// only with prices_as_numbers is a price that is a plain number a JSON number ("price":1249.95).
// Quotation marks and backslashes are escaped with a backslash; control characters as \b, \f,
// \n, \r, \t or \u00XX (DEL as \u007F). Description lines after the twelfth are not written, as in
// the other delimited forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "delimited/delimited_layout.h"

namespace ventax::delimited {

class JsonLinesRecords final : public RecordStream {
 public:
  explicit JsonLinesRecords(files::ByteSink* sink, std::size_t buffer_size = 64 * 1024)
      : RecordStream(sink, buffer_size) {}

  // The header line; once, before the first record. `catalog_name` is a file name as given (UTF-8
  // when it is valid UTF-8, otherwise each byte is taken as code page 437); `title` is the
  // catalog's title in code page 437, without its password.
  void begin_file(std::string_view catalog_name, std::string_view title);
  // From here on every item starts with a "catalog" member, the name as begin_file writes it:
  // the export of several catalogs into one file.
  void name_catalog(std::string catalog_name) { catalog_ = std::move(catalog_name); }
  // From here on a price that catalog::read_price reads as a number is written as that JSON
  // number ("1,249.95" as 1249.95); any other price ("call us", "1,249") stays a string as
  // given.
  void prices_as_numbers(bool on) { prices_as_numbers_ = on; }

  void begin_record(std::string_view order_number, std::string_view description_title,
                    std::string_view price) override;
  void description_part(std::string_view text) override;
  void end_description() override;
  void end_record() override;

 private:
  void member(std::string_view name, std::string_view cp437_value);
  void catalog_member(std::string_view catalog_name);
  std::optional<std::string> catalog_;
  bool prices_as_numbers_ = false;

  std::size_t line_index_ = 0;  // description lines ended in this record
  bool line_open_ = false;      // the current line's opening quotation mark is written
};

// Appends code page 437 text to `out` as the inside of a JSON string (no quotation marks
// around it): UTF-8, with the escapes above.
void append_json_text(std::string& out, std::string_view cp437);

}  // namespace ventax::delimited
