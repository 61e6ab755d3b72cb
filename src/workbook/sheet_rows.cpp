/*
 * Reads one worksheet part as XML events, a step at a time. SheetRows is the parser's handler:
 * start, text and end build the current row and cell, and each finished row that holds a value is
 * queued; next drives the parser until a row is queued. Rows and cells whose r attribute is
 * missing or out of order are numbered one past the previous, so numbers always increase.
 */
#include "workbook/sheet_rows.h"

#include <charconv>
#include <optional>

namespace ventax::workbook {

namespace {

constexpr std::uint32_t column_limit = 16384;

RawCell::Kind kind_of(const char* type) {
  // A cell without a t attribute, or with a type not listed, is a number.
  const std::string_view t = type == nullptr ? "n" : type;
  if (t == "s") return RawCell::Kind::shared;
  if (t == "inlineStr") return RawCell::Kind::inline_text;
  if (t == "b") return RawCell::Kind::boolean;
  if (t == "e") return RawCell::Kind::error;
  if (t == "str") return RawCell::Kind::formula_text;
  if (t == "d") return RawCell::Kind::date;
  return RawCell::Kind::number;
}

}  // namespace

std::optional<CellPlace> cell_place(std::string_view reference) {
  std::uint64_t column = 0;
  std::size_t i = 0;
  // Letters count in bijective base 26: "AB12" gives 1, then 1 × 26 + 2 = 28, column 27 once
  // 0-based; only capitals count, and a column past 16384 is refused while still being read.
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
    column = column * 26 + static_cast<std::uint64_t>(reference[i] - 'A' + 1);
    if (column > column_limit) return std::nullopt;
  }
  if (i == 0 || i == reference.size()) return std::nullopt;
  std::uint64_t row = 0;
  const auto [end, error] =
      std::from_chars(reference.data() + i, reference.data() + reference.size(), row);
  // The digits must run to the end and give a row of at least 1; a value too large for 64 bits is
  // an error of from_chars.
  if (error != std::errc() || end != reference.data() + reference.size() || row == 0)
    return std::nullopt;
  return CellPlace{static_cast<std::uint32_t>(column - 1), row};
}

std::string cell_reference(std::uint32_t column, std::uint64_t row) {
  std::string letters;
  // Column 27 gives c = 28, so B from (28 − 1) % 26, then c = 1 and A: "AB".
  for (std::uint64_t c = std::uint64_t{column} + 1; c > 0; c = (c - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row);
}

SheetRows::SheetRows(ZipArchive& archive, const std::string& part, std::uint32_t kept_columns,
                     std::size_t kept_bytes)
    : kept_columns_(kept_columns), kept_bytes_(kept_bytes), part_(archive.part(part)) {
  // On either failure xml_ stays empty and status_ holds the reason, so next returns false at
  // once.
  if (!part_) {
    status_ = files::Status::read_fault("not a workbook (no " + part + ")");
    return;
  }
  if (!part_->status().ok()) {
    status_ = part_->status();
    return;
  }
  xml_ = std::make_unique<XmlPart>(*part_, *this);
}

bool SheetRows::next(RawRow& row) {
  // One step can finish several rows or none, so it steps until one is queued; a failure goes into
  // status_, yet rows queued before it are still handed out.
  while (ready_.empty()) {
    if (!status_.ok() || !xml_) return false;
    const bool more = xml_->step();
    if (!xml_->status().ok()) status_ = xml_->status();
    if (!more && ready_.empty()) return false;
  }
  row = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

void SheetRows::start(std::string_view name, const char** attributes) {
  if (name == "row") {
    in_row_ = true;
    row_ = RawRow{};
    const char* r = attribute(attributes, "r");
    std::uint64_t number = 0;
    if (r != nullptr) std::from_chars(r, r + std::string_view(r).size(), number);
    // A row r=3 followed by one without r, or with r=2, numbers them 3 and 4.
    row_.number = number > last_row_ ? number : last_row_ + 1;
    last_row_ = row_.number;
    last_column_ = -1;
  } else if (name == "c" && in_row_) {
    start_cell(attributes);
  } else if (in_cell_ && name == "v") {
    in_value_ = true;
  } else if (in_cell_ && name == "f") {
    cell_.formula = true;
  } else if (in_cell_ && name == "is") {
    in_inline_ = true;
  } else if (in_inline_ && name == "rPh") {
    ++phonetic_;
  } else if (in_inline_ && name == "t") {
    // Text of a t inside a phonetic run, however deeply nested, is not taken.
    in_text_ = phonetic_ == 0;
  }
}

void SheetRows::start_cell(const char** attributes) {
  in_cell_ = true;
  cell_ = RawCell{};
  const char* r = attribute(attributes, "r");
  const std::optional<CellPlace> place = r == nullptr ? std::nullopt : cell_place(r);
  // The same rule for columns, restarted per row by last_column_ = -1; the stored column is held
  // at 16384.
  const std::int64_t column = place && static_cast<std::int64_t>(place->column) > last_column_
                                  ? place->column
                                  : last_column_ + 1;
  last_column_ = column;
  cell_.column = static_cast<std::uint32_t>(std::min<std::int64_t>(column, column_limit));
  cell_.kind = kind_of(attribute(attributes, "t"));
  const char* style = attribute(attributes, "s");
  // A style that isn't a number leaves the style at 0.
  if (style != nullptr) std::from_chars(style, style + std::string_view(style).size(), cell_.style);
}

void SheetRows::end(std::string_view name) {
  if (name == "row" && in_row_) {
    in_row_ = false;
    // A row whose cells all lacked a value is never queued.
    if (row_.columns > 0) ready_.push_back(std::move(row_));
  } else if (name == "c" && in_cell_) {
    end_cell();
  } else if (name == "v") {
    in_value_ = false;
  } else if (name == "is") {
    in_inline_ = false;
  } else if (name == "rPh" && phonetic_ > 0) {
    --phonetic_;
  } else if (name == "t") {
    in_text_ = false;
  }
}

void SheetRows::end_cell() {
  in_cell_ = in_value_ = in_inline_ = in_text_ = false;
  phonetic_ = 0;
  // Returns before the column count, so a cell with only a style never makes its row count.
  if (cell_.value.empty() && !cell_.cut) return;  // a cell with a style alone
  row_.columns = std::max<std::uint64_t>(row_.columns, std::uint64_t{cell_.column} + 1);
  if (cell_.column < kept_columns_)
    row_.cells.push_back(std::move(cell_));
  else
    row_.value_past_kept = true;
}

void SheetRows::text(std::string_view text) {
  const bool inline_text = in_text_ && cell_.kind == RawCell::Kind::inline_text;
  if (!in_value_ && !inline_text) return;
  // value never grows past kept_bytes_, so room can't go below zero; text can come in several
  // calls, each cut to the room left.
  const std::size_t room = kept_bytes_ - cell_.value.size();
  if (text.size() > room) {
    cell_.cut = true;
    text = text.substr(0, room);
  }
  cell_.value += text;
}

}  // namespace ventax::workbook
