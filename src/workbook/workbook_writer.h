// Catalogs as an Office Open XML workbook (.xlsx), one sheet per catalog, written through
// libxlsxwriter in its constant-memory mode: each row goes to a temporary file as it is
// written, so memory does not grow with the catalogs.
//
// A catalog's sheet is named after the catalog (sheet_names.h) and starts with a bold, frozen
// header row holding the names the standard CSV writes (order_number, title, price,
// description_1 to description_12, or description with the one-field option). Every text
// (order number, title, description lines) is a text cell, whatever it looks like ("007",
// "=SUM(1)", "2027-03"), blanks kept. A price is a number cell when the price reader takes it
// and a number format shows it exactly as written: digits, an optional decimal point with the
// digits after it, and ',' between groups of three when the text had them ("12.95" as 0.00,
// "1,249.95" as #,##0.00, "1249" as 0). Any other price ("$12.95", "41,50", "call us") is a
// text cell, and the writer counts it. With the one-field option the description lines share
// one wrapped cell, separated by line breaks. Column widths fit the longest text (up to 100).
//
// The last sheet, "ventax_catalogs", hidden, names each catalog's sheet with the catalog's
// name, title and whether it is protected ("yes" or "no"; never the password).
//
// Texts come in code page 437 and are written in UTF-8. Failures (a cell longer than a
// spreadsheet holds, more rows than a sheet holds, the file that can't be written) are kept:
// the first one is status(), and the writer then writes nothing more.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "delimited/delimited_layout.h"
#include "files/status.h"
#include "workbook/sheet_names.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace ventax::workbook {

inline constexpr std::string_view catalogs_sheet_name = "ventax_catalogs";
// Rows a sheet holds, the header row included.
inline constexpr std::uint64_t sheet_rows = 1048576;

struct SheetCatalog {
  std::string catalog;  // the catalog's name, code page 437
  std::string title;    // code page 437
  bool is_protected = false;
};

struct WorkbookOptions {
  bool one_description_field = false;
  // Where libxlsxwriter keeps its temporary files; empty: the system's.
  std::string scratch_directory;
};

// A price written as a text cell: where, and its text (code page 437).
struct PriceAsText {
  std::string sheet;  // UTF-8
  std::uint64_t row;  // 1-based, as the spreadsheet numbers it
  std::string price;
};

// A price as the writer puts it in a number cell: its value and the number format that shows
// it as written (so many decimals, grouped by ',' or not); nothing for a price that goes as
// text.
struct PriceCell {
  double value = 0;
  std::size_t decimals = 0;
  bool grouped = false;
};
std::optional<PriceCell> price_cell_form(std::string_view price);

class WorkbookRecords final : public delimited::RecordStream {
 public:
  // The workbook is written to `path` when close() is called.
  WorkbookRecords(const std::string& path, const WorkbookOptions& options);
  ~WorkbookRecords() override;

  // Starts the sheet of the next catalog (ending the one before).
  void begin_sheet(const SheetCatalog& catalog);
  void begin_record(std::string_view order_number, std::string_view description_title,
                    std::string_view price) override;
  void description_part(std::string_view text) override;
  void end_description() override;
  void end_record() override;
  // Writes the catalogs sheet and the workbook. The first failure of the whole writing.
  files::Status close();

  const files::Status& status() const { return status_; }
  // The prices written as text cells: how many, and the first ten.
  std::uint64_t price_text_count() const { return price_text_count_; }
  const std::vector<PriceAsText>& prices_as_text() const { return prices_as_text_; }
  // The name given to each catalog's sheet, in order (UTF-8).
  const std::vector<std::string>& sheet_names() const { return sheet_names_; }

 private:
  struct Sheet;
  void end_sheet();
  void write_text(int column, std::string_view cp437, lxw_format* format = nullptr);
  void write_price(std::string_view price);
  void note(int error, std::string_view what);
  lxw_format* price_format(std::size_t decimals, bool grouped);
  void write_catalogs_sheet();

  WorkbookOptions options_;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* header_format_ = nullptr;
  lxw_format* wrap_format_ = nullptr;
  std::map<std::pair<std::size_t, bool>, lxw_format*> price_formats_;
  files::Status status_;
  SheetNames names_;
  std::vector<std::string> sheet_names_;
  std::vector<SheetCatalog> catalogs_;
  std::unique_ptr<Sheet> sheet_;
  std::string field_;           // the description cell being gathered, code page 437
  std::size_t line_index_ = 0;  // description lines ended in this record
  std::uint64_t price_text_count_ = 0;
  std::vector<PriceAsText> prices_as_text_;
  bool closed_ = false;
};

}  // namespace ventax::workbook
