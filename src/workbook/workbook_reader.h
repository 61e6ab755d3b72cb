// Reads catalogs back from an .xlsx workbook, sheet by sheet and row by row, into the field
// table the import maps onto items, as the CSV readers do. The workbook is streamed: a sheet's
// rows are parsed a chunk at a time, so memory does not grow with a sheet; the shared strings
// (which spreadsheets write when they save a workbook) are held, up to a limit.
//
// What is taken, per cell of a row (columns A to O are fields 0 to 14; later ones are counted):
// - shared strings, inline strings and rich text (the text of all its runs) as their text;
// - a number in the price column (set_price_column) as a price: as its plain number format
//   shows it ("1,249.95" for #,##0.00, "1249" for 0), or with two decimals ("12.50") when its
//   format is any other;
// - any other number, a date, a boolean, an error and the value of a formula as the value the
//   spreadsheet shows (a date as 2027-03-01), each with a note saying where and what;
// - in code page 437: a character with no form there becomes '?' (noted), a line break LF, a
//   TAB a blank; other control characters are dropped (the field table says so).
// Rows without a value are no records. A record's line is its row number.
//
// The hidden sheet "ventax_catalogs" that the workbook writer adds gives each catalog's sheet
// its catalog name, title and protection; it is no sheet of sheets().
//
// Refused (open() or read() fail with Status::refused or limit): a decompression bomb (see
// zip_archive.h), a document type declaration (so no entity is ever expanded), and shared
// strings past their limit. Anything that is no workbook is a read_fault.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "delimited/field_table.h"
#include "files/file_system.h"
#include "workbook/sheet_rows.h"
#include "workbook/workbook_index.h"
#include "workbook/workbook_tables.h"
#include "workbook/zip_archive.h"

namespace ventax::workbook {

struct WorkbookLimits {
  ZipLimits zip;
  std::size_t shared_strings = 64 * 1024 * 1024;
};

// What the catalogs sheet says of a sheet.
struct SheetCatalogEntry {
  std::string catalog;  // code page 437
  std::string title;    // code page 437
  bool is_protected = false;
};

struct WorkbookSheet {
  std::string name;  // UTF-8
  bool hidden = false;
  std::optional<SheetCatalogEntry> catalog;
};

// A cell taken otherwise than as a text: "Lamps!C5: a formula, taken as its value 12".
struct CellNote {
  std::string sheet;  // UTF-8
  std::string cell;   // "C5"
  std::string what;   // UTF-8
};

enum class RowStatus { record, end, failed };
struct RowRead {
  RowStatus status;
  std::uint64_t row = 0;  // the record's row number
};

// Whether the first bytes of a file are those of a zip archive ("PK" 3 4), as every workbook's
// are: the menu's import takes such a file as a workbook.
bool starts_like_workbook(std::string_view head);

class WorkbookReader {
 public:
  static constexpr std::size_t notes_kept = 10;

  // The input must outlive the reader.
  explicit WorkbookReader(files::InputFile& input, const WorkbookLimits& limits = {});

  // Reads the workbook's index, styles, shared strings and catalogs sheet.
  files::Status open();
  const std::vector<WorkbookSheet>& sheets() const { return sheets_; }

  // Reads the sheet sheets()[index] from its first row on.
  files::Status start_sheet(std::size_t index);
  // The field (0-based column) whose numbers are prices; none by default.
  void set_price_column(std::optional<int> column) { price_column_ = column; }
  // The next row of the sheet. failed: status() says why.
  RowRead read(delimited::FieldTable& table);
  const files::Status& status() const { return status_; }

  // The first notes_kept notes since open(), and the count of all.
  const std::vector<CellNote>& notes() const { return notes_; }
  std::uint64_t note_count() const { return note_count_; }

 private:
  files::Status read_catalogs_sheet(const SheetEntry& entry);
  void take_cell(const RawCell& cell, std::uint64_t row, delimited::FieldTable& table);
  std::string cell_value(const RawCell& cell, std::string& note) const;
  void add_note(std::uint32_t column, std::uint64_t row, std::string what);

  ZipArchive archive_;
  WorkbookIndex index_;
  CellStyles styles_;
  SharedStrings strings_;
  std::vector<WorkbookSheet> sheets_;
  std::vector<std::string> parts_;  // the part of each of sheets_
  std::unique_ptr<SheetRows> rows_;
  std::string sheet_name_;
  std::optional<int> price_column_;
  files::Status status_;
  std::vector<CellNote> notes_;
  std::uint64_t note_count_ = 0;
};

}  // namespace ventax::workbook
