// The standard form of a delimited file (RFC 4180), which spreadsheets, sqlite3 and Python's csv
// module read: a header row unless asked for none; fields separated by the delimiter alone; a
// field quoted when it holds the delimiter, a quotation mark, a line break or a blank at either
// end, its quotation marks doubled; every record ends with CR LF and has the same number of
// fields (order number, title, price, then 12 description lines, or one field holding them all
// joined by LF). The price is written as the number it is, quoted only by the same rule. Text
// is turned from code page 437 into the chosen encoding.
//
// A field longer than a hold of 64 KB is written quoted as it comes, whether or not it needs
// the quotation marks: readers take it the same either way.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "delimited/delimited_layout.h"
#include "text/encodings.h"

namespace ventax::delimited {

struct StandardOptions {
  char delimiter = ',';
  bool header = true;
  bool one_description_field = false;
  text::Encoding encoding = text::Encoding::utf8;
  // --price=number: the caller writes prices as plain numbers (catalog::plain_number).
  bool price_number = false;
};

class StandardRecords final : public RecordStream {
 public:
  StandardRecords(files::ByteSink* sink, const StandardOptions& options,
                  std::size_t buffer_size = 64 * 1024);

  // The header row (nothing when the options want none); once, before the first record.
  void begin_file();
  // From here on every record starts with a field naming its catalog (code page 437), and the
  // header row with "catalog": the export of several catalogs into one table.
  void name_catalog(std::string catalog) { catalog_ = std::move(catalog); }

  void begin_record(std::string_view order_number, std::string_view description_title,
                    std::string_view price) override;
  void description_part(std::string_view text) override;
  void end_description() override;
  void end_record() override;

  // The first stored byte (128 to 255) whose character the encoding has no form for. Once there
  // is one, the stream writes nothing more.
  std::optional<std::uint8_t> unencodable() const { return unencodable_; }

 private:
  bool needs_quotes(std::string_view text) const;
  void whole_field(std::string_view text);
  void field_text(std::string_view text);  // the current description field, so far
  void put(std::string_view text, bool quoted);

  StandardOptions options_;
  std::optional<std::string> catalog_;     // the first field of each record
  std::array<bool, 256> quote_calling_{};  // the delimiter, '"', CR and LF
  std::optional<std::uint8_t> unencodable_;
  std::size_t line_index_ = 0;    // description lines ended in this record
  bool line_break_due_ = false;   // one field: a line ended, the next one starts after LF
  std::string field_;             // the current description field, held
  bool field_streaming_ = false;  // it grew past the hold and is being written quoted
};

}  // namespace ventax::delimited
