/*
 * Writes catalogs as an .xlsx workbook through libxlsxwriter in constant-memory mode. Each
 * begin_sheet starts a sheet with a bold, frozen header row. begin_record writes a row's order
 * number, title and price; description_part and end_description fill the description lines, and
 * end_record joins them into one wrapped cell when one_description_field is set. end_sheet applies
 * the column widths measured along the way. close() appends the catalogs sheet, pairing each
 * sheet's name with its catalog, title and protection for WorkbookReader, then writes the file.
 * status_ keeps the first failure, and every later call does nothing.
 */
#include "workbook/workbook_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>

#include "catalog/price.h"
#include "text/encodings.h"

namespace ventax::workbook {

namespace {

// Column widths are measured in characters and capped here, so one long line cannot make a column
// unreadably wide.
constexpr std::size_t widest_column = 100;
constexpr std::size_t price_column = 2;
constexpr std::size_t first_line_column = 3;
// A double holds 15 significant decimal digits exactly.
constexpr std::size_t exact_digits = 15;
// How many prices written as text are listed with their sheet and row; any beyond this are only
// counted.
constexpr std::size_t kept_prices = 10;

std::string utf8_of(std::string_view cp437) {
  std::string out;
  text::append_encoded(out, cp437, text::Encoding::utf8);
  return out;
}

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A cell's text: readers of the format take _xHHHH_ as the character of that code (and some
// take _xHH_ too), so the '_' that starts such a text is written as its own escape, _x005F_.
std::string cell_text_of(std::string_view cp437) {
  std::string utf8 = utf8_of(cp437);
  for (std::size_t at = utf8.find("_x"); at != std::string::npos; at = utf8.find("_x", at + 1)) {
    std::size_t end = at + 2;
    while (end < utf8.size() && end < at + 6 && is_hex(utf8[end])) ++end;
    // Only "_x" followed by one to four hex digits and a '_' is escaped. "_x41_" and "_x0041_" are
    // escaped; "_xG_" and "_x12345_" are not.
    if (end == at + 2 || end >= utf8.size() || utf8[end] != '_') continue;
    // Only the leading '_' is replaced, so "A_x0041_B" becomes "A_x005F_x0041_B". at then moves to
    // the escape's closing '_', and the next search starts past it, since the "_x0041_" that
    // begins at that '_' is already neutralised by the escape.
    utf8.replace(at, 1, "_x005F_");
    at += 6;
  }
  return utf8;
}

// Characters of a code page 437 text as a spreadsheet counts them: one per byte, so the
// widest of its lines.
std::size_t widest_line(std::string_view text) {
  std::size_t widest = 0;
  while (true) {
    const std::size_t end = text.find('\n');
    // Counts bytes per line, so "ab\ncdef" gives 4. A text with no line break is one line.
    widest = std::max(widest, text.substr(0, end).size());
    if (end == std::string_view::npos) return widest;
    text.remove_prefix(end + 1);
  }
}

std::string grouped(const std::string& whole) {
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes before each remaining group of three: "1234567" gives "1,234,567", and "123"
    // stays "123".
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  return out;
}

std::string header_name(std::size_t column, bool one_field) {
  static constexpr std::array<std::string_view, 3> heading = {"order_number", "title", "price"};
  if (column < heading.size()) return std::string(heading[column]);
  if (one_field) return "description";
  // Column 3 becomes description_1, column 4 description_2, and so on.
  return "description_" + std::to_string(column - first_line_column + 1);
}

}  // namespace

struct WorkbookRecords::Sheet {
  lxw_worksheet* sheet = nullptr;
  std::string name;
  lxw_row_t row = 0;  // the row being written, 0-based (0 is the header row)
  std::vector<std::size_t> widths;
};

WorkbookRecords::WorkbookRecords(const std::string& path, const WorkbookOptions& options)
    : RecordStream(nullptr), options_(options) {
  lxw_workbook_options settings{};
  // In constant-memory mode libxlsxwriter flushes each row when the next one starts, so rows must
  // be written in order. begin_record's single, rising row keeps that order.
  settings.constant_memory = LXW_TRUE;
  // An empty scratch directory leaves libxlsxwriter its default temporary folder.
  settings.tmpdir =
      options_.scratch_directory.empty() ? nullptr : options_.scratch_directory.data();
  workbook_ = workbook_new_opt(path.c_str(), &settings);
  if (workbook_ == nullptr) {
    status_ = files::Status::write_fault("the workbook could not be started");
    return;
  }
  header_format_ = workbook_add_format(workbook_);
  format_set_bold(header_format_);
  wrap_format_ = workbook_add_format(workbook_);
  format_set_text_wrap(wrap_format_);
  format_set_align(wrap_format_, LXW_ALIGN_VERTICAL_TOP);
  static_cast<void>(names_.take(catalogs_sheet_name));
}

WorkbookRecords::~WorkbookRecords() {
  // A workbook never closed is not written; libxlsxwriter's memory and files go all the same.
  if (workbook_ != nullptr && !closed_) lxw_workbook_free(workbook_);
}

void WorkbookRecords::note(int error, std::string_view what) {
  if (error == LXW_NO_ERROR || !status_.ok()) return;
  // Only the first failure is kept. A string past libxlsxwriter's length limit becomes a limit
  // status, and anything else a write fault.
  std::string message = std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(error));
  if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
    status_ = files::Status::limit(std::move(message));
  else
    status_ = files::Status::write_fault(std::move(message));
}

void WorkbookRecords::write_text(int column, std::string_view cp437, lxw_format* format) {
  // An empty text writes no cell and leaves the column width as it was.
  if (!status_.ok() || cp437.empty()) return;
  const std::string utf8 = cell_text_of(cp437);
  note(worksheet_write_string(sheet_->sheet, sheet_->row, static_cast<lxw_col_t>(column),
                              utf8.c_str(), format),
       "a cell of sheet " + sheet_->name);
  std::size_t& width = sheet_->widths[static_cast<std::size_t>(column)];
  // The width follows the widest line, capped: a 150-character line makes the column 100 wide
  // before end_sheet adds its padding.
  width = std::max(width, std::min(widest_line(cp437), widest_column));
}

void WorkbookRecords::begin_sheet(const SheetCatalog& catalog) {
  // Ending the previous sheet first sets its column widths before the next sheet is started.
  end_sheet();
  if (!status_.ok()) return;
  sheet_ = std::make_unique<Sheet>();
  sheet_->name = names_.take(utf8_of(catalog.catalog));
  // sheet_names_ and catalogs_ grow together, so index k in each refers to the same sheet when the
  // catalogs sheet is written.
  sheet_names_.push_back(sheet_->name);
  catalogs_.push_back(catalog);
  sheet_->sheet = workbook_add_worksheet(workbook_, sheet_->name.c_str());
  if (sheet_->sheet == nullptr) {
    status_ = files::Status::write_fault("the sheet " + sheet_->name + " could not be added");
    return;
  }
  // Three fixed columns, then either one description column or one per description line.
  const std::size_t columns =
      first_line_column +
      (options_.one_description_field ? 1 : delimited::record_description_lines);
  sheet_->widths.assign(columns, 0);
  for (std::size_t column = 0; column < columns; ++column)
    write_text(static_cast<int>(column), header_name(column, options_.one_description_field),
               header_format_);
  // Keeps the header row in view while scrolling.
  worksheet_freeze_panes(sheet_->sheet, 1, 0);
}

void WorkbookRecords::end_sheet() {
  if (!sheet_ || !status_.ok()) return;
  for (std::size_t column = 0; column < sheet_->widths.size(); ++column) {
    const auto c = static_cast<lxw_col_t>(column);
    // Two characters of padding, so a column whose widest text is 10 is set 12 wide.
    note(worksheet_set_column(sheet_->sheet, c, c, static_cast<double>(sheet_->widths[column] + 2),
                              nullptr),
         "the columns of sheet " + sheet_->name);
  }
  sheet_.reset();
}

lxw_format* WorkbookRecords::price_format(std::size_t decimals, bool grouping) {
  // One format per (decimals, grouping) pair, created on first use: (2, true) gives "#,##0.00" and
  // (0, false) gives "0". These are the codes that plain_number_form reads back as plain forms.
  lxw_format*& format = price_formats_[{decimals, grouping}];
  if (format == nullptr) {
    std::string code = grouping ? "#,##0" : "0";
    if (decimals > 0) {
      code += '.';
      code.append(decimals, '0');
    }
    format = workbook_add_format(workbook_);
    format_set_num_format(format, code.c_str());
  }
  return format;
}

std::optional<PriceCell> price_cell_form(std::string_view price) {
  const catalog::PriceReading reading = catalog::read_price(price);
  const catalog::PriceAmount& amount = reading.amount;
  // A price beyond 15 digits could not be held exactly as a double, so it stays text.
  if (!reading.is_number() || amount.whole.size() + amount.fraction.size() > exact_digits)
    return std::nullopt;
  if (amount.negative) {
    if (!price.starts_with('-')) return std::nullopt;
    price.remove_prefix(1);
  }
  std::string fraction;
  if (!amount.fraction.empty()) fraction.append(1, '.').append(amount.fraction);
  // The written text must end in exactly '.' plus the fraction digits the reader found. What is
  // left must be the whole digits, either bare or in the form grouped() makes. "1,249.95", read as
  // 1249 and 95, gives a grouped cell with 2 decimals; "1249.95" gives an ungrouped one; any other
  // spelling stays text.
  if (!price.ends_with(fraction)) return std::nullopt;
  const std::string_view whole = price.substr(0, price.size() - fraction.size());
  PriceCell cell;
  // A whole part of three digits or fewer equals its grouped form, so it is taken as ungrouped.
  if (whole == grouped(amount.whole) && whole != amount.whole)
    cell.grouped = true;
  else if (whole != amount.whole)
    return std::nullopt;
  cell.value = catalog::price_value(amount);
  cell.decimals = amount.fraction.size();
  return cell;
}

// A number cell when the price reader takes the price and a number format shows it as written.
void WorkbookRecords::write_price(std::string_view price) {
  if (price.empty() || !status_.ok()) return;
  const std::optional<PriceCell> cell = price_cell_form(price);
  if (!cell) {
    // The row is stored 1-based, as a spreadsheet shows it, because row 0 is the header.
    if (prices_as_text_.size() < kept_prices)
      prices_as_text_.push_back({sheet_->name, sheet_->row + 1, std::string(price)});
    ++price_text_count_;
    write_text(price_column, price);
    return;
  }
  note(worksheet_write_number(sheet_->sheet, sheet_->row, price_column, cell->value,
                              price_format(cell->decimals, cell->grouped)),
       "a price of sheet " + sheet_->name);
  std::size_t& width = sheet_->widths[price_column];
  // The width is the price's length as written, which is also how its number format shows it.
  width = std::max(width, price.size());
}

void WorkbookRecords::begin_record(std::string_view order_number,
                                   std::string_view description_title, std::string_view price) {
  if (!status_.ok() || !sheet_) return;
  // Row 0 is the header, so a sheet holds sheet_rows - 1 items. The row after the last one is
  // refused with a limit status.
  if (sheet_->row + 1 >= sheet_rows) {
    status_ = files::Status::limit("more items than the " + std::to_string(sheet_rows - 1) +
                                   " rows a sheet holds in sheet " + sheet_->name);
    return;
  }
  ++sheet_->row;
  write_text(0, order_number);
  write_text(1, description_title);
  write_price(price);
  // Starts the record's description lines afresh.
  line_index_ = 0;
  field_.clear();
}

void WorkbookRecords::description_part(std::string_view text) {
  // Lines past record_description_lines are dropped in either mode.
  if (!status_.ok() || line_index_ >= delimited::record_description_lines) return;
  field_ += text;
}

void WorkbookRecords::end_description() {
  if (!status_.ok() || line_index_ >= delimited::record_description_lines) return;
  ++line_index_;
  if (options_.one_description_field) {
    // In one-field mode the lines are joined with line breaks and written later by end_record.
    field_ += '\n';
    return;
  }
  // Line n goes in column 3 + n - 1, so the first line lands in column 3, under description_1.
  write_text(static_cast<int>(first_line_column + line_index_ - 1), field_);
  field_.clear();
}

void WorkbookRecords::end_record() {
  if (!status_.ok() || !options_.one_description_field) return;
  if (!field_.empty()) field_.pop_back();  // the line break after the last line
  // The wrap format shows the line breaks inside the cell. A record with no description writes no
  // cell, because write_text skips empty text.
  write_text(first_line_column, field_, wrap_format_);
  field_.clear();
}

void WorkbookRecords::write_catalogs_sheet() {
  // The catalogs sheet reuses sheet_, so write_text and end_sheet serve it as they serve any other
  // sheet.
  sheet_ = std::make_unique<Sheet>();
  sheet_->name = std::string(catalogs_sheet_name);
  sheet_->sheet = workbook_add_worksheet(workbook_, sheet_->name.c_str());
  if (sheet_->sheet == nullptr) {
    status_ = files::Status::write_fault("the sheet " + sheet_->name + " could not be added");
    return;
  }
  sheet_->widths.assign(4, 0);
  static constexpr std::array<std::string_view, 4> names = {"sheet", "catalog", "title",
                                                            "protected"};
  for (std::size_t column = 0; column < names.size(); ++column)
    write_text(static_cast<int>(column), names[column], header_format_);
  for (std::size_t k = 0; k < catalogs_.size(); ++k) {
    ++sheet_->row;
    const std::string sheet = sheet_names_[k];
    // Sheet names are already UTF-8, so they are written directly; write_text would convert them
    // from code page 437 a second time.
    note(worksheet_write_string(sheet_->sheet, sheet_->row, 0, sheet.c_str(), nullptr),
         "the catalogs sheet");
    write_text(1, catalogs_[k].catalog);
    write_text(2, catalogs_[k].title);
    // read_catalogs_sheet takes only "yes" as protected.
    write_text(3, catalogs_[k].is_protected ? "yes" : "no");
  }
  // Hidden only when there are catalogs. With none, it is the workbook's only sheet and stays
  // visible.
  if (!catalogs_.empty()) worksheet_hide(sheet_->sheet);
  end_sheet();
}

files::Status WorkbookRecords::close() {
  // A second close, or a workbook that never started, only returns the status.
  if (workbook_ == nullptr || closed_) return status_;
  end_sheet();
  // The catalogs sheet is written last, after the final catalog sheet has been ended and only if
  // nothing has failed.
  if (status_.ok()) write_catalogs_sheet();
  closed_ = true;
  // On a failure the workbook is freed without being written, and closed_ keeps the destructor
  // from freeing it again.
  if (!status_.ok()) {
    lxw_workbook_free(workbook_);
    return status_;
  }
  // workbook_close writes the file and frees the workbook.
  const lxw_error error = workbook_close(workbook_);
  if (error != LXW_NO_ERROR)
    status_ = files::Status::write_fault(std::string("the workbook: ") + lxw_strerror(error));
  return status_;
}

}  // namespace ventax::workbook
