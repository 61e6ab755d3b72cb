// The two tables a workbook's cells refer to: the styles, of which only their number formats
// matter here (does one show a date; is it a plain number form), and the shared strings, each as
// its UTF-8 text (the text of all its runs, without phonetic guides).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"
#include "workbook/zip_archive.h"

namespace ventax::workbook {

// A number format of digits alone: so many decimals, with or without ',' between groups of
// three ("0", "0.00", "#,##0", "#,##0.00").
struct PlainNumberForm {
  std::size_t decimals = 0;
  bool grouped = false;
};

class CellStyles {
 public:
  // Reads the styles part (none: no style shows a date).
  files::Status read(ZipArchive& archive, const std::string& part);
  // Whether the cell style of that index shows a date or a time.
  bool shows_date(std::size_t style) const { return style < styles_.size() && styles_[style].date; }
  // The plain number form the style shows numbers in, if it is one.
  std::optional<PlainNumberForm> plain_form(std::size_t style) const {
    return style < styles_.size() ? styles_[style].plain : std::nullopt;
  }

 private:
  struct Style {
    bool date = false;
    std::optional<PlainNumberForm> plain;
  };
  std::vector<Style> styles_;
};

// The plain number form of a format (its built-in number, or its code), or nothing.
std::optional<PlainNumberForm> plain_number_form(int id, std::string_view code);

class SharedStrings {
 public:
  // Each string is kept to `kept_bytes` bytes of UTF-8 (a longer one is marked); the whole
  // table to `table_limit` bytes (a larger one is refused, Status::limit).
  SharedStrings(std::size_t kept_bytes, std::size_t table_limit)
      : kept_bytes_(kept_bytes), table_limit_(table_limit) {}
  files::Status read(ZipArchive& archive, const std::string& part);
  std::size_t size() const { return cut_.size(); }
  // The string of an index below size(), and whether it was longer than kept.
  std::string_view text(std::size_t index) const {
    return std::string_view(bytes_).substr(starts_[index], starts_[index + 1] - starts_[index]);
  }
  bool cut(std::size_t index) const { return cut_[index]; }

  // The table's parts as the reader fills them.
  void begin();
  void add(std::string_view utf8);
  bool end();  // false when the table grew past its limit

 private:
  std::size_t kept_bytes_;
  std::size_t table_limit_;
  std::string bytes_;
  std::vector<std::uint64_t> starts_{0};
  std::vector<bool> cut_;
};

}  // namespace ventax::workbook
