// The rows of one sheet as its XML holds them, parsed a chunk at a time: each cell with its
// column, its type, its style and its raw value (the text of an inline string with its runs,
// the number, the shared string's index), so that memory holds only the rows of one chunk.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "files/status.h"
#include "workbook/xml_part.h"
#include "workbook/zip_archive.h"

namespace ventax::workbook {

struct RawCell {
  enum class Kind { shared, inline_text, number, boolean, error, formula_text, date };
  std::uint32_t column = 0;  // 0-based
  Kind kind = Kind::number;
  bool formula = false;
  std::size_t style = 0;
  std::string value;  // UTF-8, kept to the byte limit
  bool cut = false;   // the value was longer
};

struct RawRow {
  std::uint64_t number = 0;    // 1-based, as the spreadsheet numbers it
  std::vector<RawCell> cells;  // those of the first `kept_columns` columns
  std::uint64_t columns = 0;   // one past the last column that holds a value
  bool value_past_kept = false;
};

class SheetRows final : public XmlHandler {
 public:
  // Cells past `kept_columns` are counted, not kept; values are kept to `kept_bytes`.
  SheetRows(ZipArchive& archive, const std::string& part, std::uint32_t kept_columns,
            std::size_t kept_bytes);
  // The next row that holds a cell, or false at the end of the sheet or at a failure.
  bool next(RawRow& row);
  const files::Status& status() const { return status_; }

  void start(std::string_view name, const char** attributes) override;
  void end(std::string_view name) override;
  void text(std::string_view text) override;

 private:
  void start_cell(const char** attributes);
  void end_cell();

  std::uint32_t kept_columns_;
  std::size_t kept_bytes_;
  std::unique_ptr<ZipPart> part_;
  std::unique_ptr<XmlPart> xml_;
  files::Status status_;
  std::deque<RawRow> ready_;
  RawRow row_;
  RawCell cell_;
  std::uint64_t last_row_ = 0;
  std::int64_t last_column_ = -1;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_value_ = false;
  bool in_inline_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;
};

// The column and row of a cell reference ("AB12" is column 27, row 12); nothing for one that
// is no reference or past column XFD.
struct CellPlace {
  std::uint32_t column;
  std::uint64_t row;
};
std::optional<CellPlace> cell_place(std::string_view reference);
// The reference of a 0-based column and a row: "C5".
std::string cell_reference(std::uint32_t column, std::uint64_t row);

}  // namespace ventax::workbook
