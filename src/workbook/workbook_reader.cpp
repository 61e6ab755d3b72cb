/*
 * Turns the cells of a workbook's sheets into field tables. open() reads the index, styles and
 * shared strings in that order, stops at the first failure, then lists the sheets and reads the
 * catalogs sheet. start_sheet() points a SheetRows stream at one sheet's part, and each read()
 * fills a table from that sheet's next row. Every cell passes through cell_value, which picks its
 * shown text and a note, and then take_cell, which converts it to code page 437 and records the
 * notes. status_ is shared, so once it fails read() only returns failed.
 */
#include "workbook/workbook_reader.h"

#include <charconv>
#include <cstdio>

#include "workbook/cell_text.h"
#include "workbook/workbook_writer.h"

namespace ventax::workbook {

namespace {

using delimited::FieldTable;

// Bytes of UTF-8 kept of a cell: enough for FieldTable::kept_length characters and one more,
// each written as the longest escape (_xHHHH_).
constexpr std::size_t kept_bytes = (FieldTable::kept_length + 1) * 7;

// Formats a character as at least four upper-case hex digits: 0xE9 gives "U+00E9" and 0x1F600
// gives "U+1F600".
std::string code_point(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// The whole text must be a number. "12" gives 12, but "12x", "" and " 12" give nothing, because
// from_chars stops at the first byte it cannot take.
std::optional<double> number_of(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool starts_like_workbook(std::string_view head) { return head.starts_with("PK\x03\x04"); }

// Each shared string is kept to the same kept_bytes cap that the cell rows use.
WorkbookReader::WorkbookReader(files::InputFile& input, const WorkbookLimits& limits)
    : archive_(input, limits.zip), strings_(kept_bytes, limits.shared_strings) {}

files::Status WorkbookReader::open() {
  status_ = archive_.open();
  if (status_.ok()) status_ = read_index(archive_, index_);
  if (status_.ok()) status_ = styles_.read(archive_, index_.styles);
  if (status_.ok()) status_ = strings_.read(archive_, index_.shared_strings);
  if (!status_.ok()) return status_;
  const SheetEntry* catalogs = nullptr;
  for (const SheetEntry& entry : index_.sheets) {
    // The catalogs sheet is kept out of sheets_ and parts_, so no index into sheets() ever reaches
    // it. If two sheets bore its name, the later one would be read.
    if (entry.name == catalogs_sheet_name) {
      catalogs = &entry;
      continue;
    }
    // Every sheet starts with no catalog entry; read_catalogs_sheet fills in those it names.
    sheets_.push_back({entry.name, entry.hidden, std::nullopt});
    parts_.push_back(entry.part);
  }
  if (catalogs != nullptr) status_ = read_catalogs_sheet(*catalogs);
  return status_;
}

// Rows of sheet, catalog, title and protected after a header row; a sheet not named there has
// no entry.
files::Status WorkbookReader::read_catalogs_sheet(const SheetEntry& entry) {
  SheetRows rows(archive_, entry.part, 4, kept_bytes);
  RawRow row;
  bool header = true;
  while (rows.next(row)) {
    // Skips the header row, because std::exchange returns true only for the first row.
    if (std::exchange(header, false)) continue;
    FieldTable table;
    for (const RawCell& cell : row.cells) take_cell(cell, row.number, table);
    for (WorkbookSheet& sheet : sheets_) {
      // A sheet that already has an entry keeps it, so the first row naming a sheet wins. The name
      // is compared in the same code page 437 form that take_cell gave the first field.
      if (sheet.catalog || catalog_text(sheet.name, kept_bytes).text != table.fields[0]) continue;
      // Only the exact text "yes" marks a sheet protected; "Yes" or "true" do not.
      sheet.catalog = SheetCatalogEntry{table.fields[1], table.fields[2], table.fields[3] == "yes"};
    }
  }
  // The notes taken while reading the catalogs sheet are dropped, so notes() and note_count()
  // cover only the catalogs' own sheets.
  notes_.clear();
  note_count_ = 0;
  return rows.status();
}

files::Status WorkbookReader::start_sheet(std::size_t index) {
  // at() throws std::out_of_range for an index past sheets(). The name is kept so the notes of the
  // coming rows can name the sheet.
  sheet_name_ = sheets_.at(index).name;
  rows_ = std::make_unique<SheetRows>(
      archive_, parts_.at(index), static_cast<std::uint32_t>(FieldTable::slot_count), kept_bytes);
  status_ = rows_->status();
  return status_;
}

void WorkbookReader::add_note(std::uint32_t column, std::uint64_t row, std::string what) {
  if (notes_.size() < notes_kept)
    notes_.push_back({sheet_name_, cell_reference(column, row), std::move(what)});
  ++note_count_;
}

// The text a cell shows; `note` says how it was taken when that was not as a text.
std::string WorkbookReader::cell_value(const RawCell& cell, std::string& note) const {
  using Kind = RawCell::Kind;
  switch (cell.kind) {
    case Kind::shared: {
      const std::optional<double> index = number_of(cell.value);
      // A non-numeric index, a negative one, or one at or past size() is noted and read as empty.
      // For example, with 3 strings, index "3" gives "".
      if (!index || *index < 0 || *index >= static_cast<double>(strings_.size())) {
        note = "a shared string that the workbook does not hold, taken as empty";
        return {};
      }
      return std::string(strings_.text(static_cast<std::size_t>(*index)));
    }
    case Kind::inline_text: return cell.value;
    case Kind::formula_text: note = "a formula, taken as its value"; return cell.value;
    case Kind::boolean:
      note = "a truth value, taken as shown";
      return cell.value == "1" ? "TRUE" : "FALSE";
    case Kind::error: note = "an error value, taken as shown"; return cell.value;
    case Kind::date: note = "a date, taken as shown"; return cell.value;
    case Kind::number: break;
  }
  const std::optional<double> number = number_of(cell.value);
  if (!number) {
    note = "a number that is none, taken as its text";
    return cell.value;
  }
  // A number in the price column becomes a price unless its style shows a date. This test comes
  // before the date branch so that prices never pass through it.
  if (price_column_ && cell.column == static_cast<std::uint32_t>(*price_column_) &&
      !styles_.shows_date(cell.style)) {
    if (cell.formula) note = "a formula, taken as its value";
    const std::optional<PlainNumberForm> form = styles_.plain_form(cell.style);
    return form ? price_text(*number, form->decimals, form->grouped) : price_text(*number);
  }
  if (styles_.shows_date(cell.style)) {
    // A day number that shown_date cannot render falls through and is read as a plain number.
    if (const std::optional<std::string> date = shown_date(*number, index_.from_1904)) {
      note = "a date, taken as shown";
      return *date;
    }
  }
  note = cell.formula ? "a formula, taken as its value" : "a number, taken as shown";
  return shown_number(*number);
}

void WorkbookReader::take_cell(const RawCell& cell, std::uint64_t row, FieldTable& table) {
  std::string note;
  std::string value = cell_value(cell, note);
  // cell_value gives inline and shared texts no note, so a formula that yields text is noted here.
  if (cell.formula && note.empty()) note = "a formula, taken as its value";
  // Dereferencing the index is sound here: an empty note on a shared cell means cell_value found
  // the index in range.
  const bool cut = cell.cut || (cell.kind == RawCell::Kind::shared && note.empty() &&
                                strings_.cut(static_cast<std::size_t>(*number_of(cell.value))));
  // Converts the value to code page 437 and counts the replaced characters; notes carry the UTF-8
  // value. Three unmappable characters give, for example, "U+20AC has no code page 437 form and
  // became '?' (3 characters)".
  CellText text = catalog_text(value, FieldTable::kept_length);
  if (!note.empty()) add_note(cell.column, row, note + " \"" + value + "\"");
  if (text.replaced > 0)
    add_note(cell.column, row,
             code_point(text.first_replaced) + " has no code page 437 form and became '?'" +
                 (text.replaced > 1 ? " (" + std::to_string(text.replaced) + " characters)" : ""));
  const std::size_t slot = cell.column;
  table.fields[slot] = std::move(text.text);
  table.overlong[slot] = text.overlong || cut;
  table.control_character[slot] = text.control_character;
}

RowRead WorkbookReader::read(FieldTable& table) {
  // Before start_sheet, or after any failure, read only reports failed.
  if (!rows_ || !status_.ok()) return {RowStatus::failed};
  RawRow row;
  if (!rows_->next(row)) {
    status_ = rows_->status();
    // Running out of rows is end when the stream read cleanly, and otherwise failed with status()
    // set.
    return {status_.ok() ? RowStatus::end : RowStatus::failed};
  }
  // The table is reset so that columns missing from this row stay empty instead of keeping the
  // last row's text.
  table = FieldTable{};
  for (const RawCell& cell : row.cells) take_cell(cell, row.number, table);
  table.field_count = row.columns;
  // Only slot_count columns have fields. A row wider than that gives slot_count - 1, and a row of
  // no columns gives -1.
  table.last_field_index =
      static_cast<int>(std::min<std::uint64_t>(row.columns, FieldTable::slot_count)) - 1;
  table.text_past_slots = row.value_past_kept;
  return {RowStatus::record, row.number};
}

}  // namespace ventax::workbook
