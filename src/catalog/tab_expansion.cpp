#include "catalog/tab_expansion.h"

#include <array>
#include <vector>

#include "catalog/catalog_check.h"
#include "catalog/source_encoding.h"
#include "catalog/source_text.h"

namespace ventax::catalog {

namespace {

constexpr std::size_t chunk_size = 1 << 16;

// Bytes that need more than a copy: only they can change the counts or the limits; while the
// source may be UTF-8, the bytes beyond ASCII; and control bytes where they are refused.
using CareTable = std::array<bool, 256>;
constexpr CareTable care_table(bool beyond_ascii_too, bool control_too) {
  CareTable table{};
  table['\t'] = table['\n'] = table['~'] = true;
  for (int c = 0x80; c < 0x100 && beyond_ascii_too; ++c) table[c] = true;
  for (int c = 0; c < 0x80 && control_too; ++c) table[c] = table[c] || is_control_byte(c);
  return table;
}
// By [may be UTF-8][control bytes refused].
constexpr CareTable care_tables[2][2] = {{care_table(false, false), care_table(false, true)},
                                         {care_table(true, false), care_table(true, true)}};

// One pass over the source; each chunk read is expanded into `output_` and written whole.
class TabExpander {
 public:
  TabExpander(const CatalogNames& names, const CopyRules& rules, const CopyProgress& progress)
      : limit_items_(!names.reserved && !names.order_form),
        limit_catalog_(!names.manual),
        refuse_control_(rules.refuse_control),
        tab_width_(rules.tab_width),
        utf8_(rules.may_be_utf8),
        progress_(progress) {}

  CopyResult run(files::InputFile& source, files::ByteSink& copy) {
    std::vector<std::uint8_t> input(chunk_size);
    output_.reserve(chunk_size * 2);
    std::uint64_t bytes_read = 0;
    while (std::size_t count = source.read(input)) {
      output_.clear();
      if (!expand_chunk(std::span(input).first(count))) return result_;
      copy.write(output_);
      bytes_read += count;
      if (progress_.chunk) progress_.chunk(bytes_read);
    }
    result_.read = source.status();
    if (!result_.read.ok()) return result_;
    result_.end = end();
    return result_;
  }

 private:
  // False when the source can't be taken further (a limit, or a second pass is needed).
  bool expand_chunk(std::span<const std::uint8_t> input) {
    for (std::size_t k = 0; k < input.size(); ++k) {
      k = copy_run(input, k);
      if (k == input.size()) break;
      const std::uint8_t c = input[k];
      if (utf8_ && (c >= 0x80 || decoder_.inside_character())) {
        if (take_utf8(c)) continue;
        if (tabs_differ_) {
          result_.end = CopyEnd::again_as_bytes;
          return false;
        }
      }
      if (!take_byte(c)) return false;
    }
    return true;
  }

  // Copies the run of bytes from `k` that need no care whole, moving only the column; returns
  // where it ends.
  std::size_t copy_run(std::span<const std::uint8_t> input, std::size_t k) {
    if (decoder_.inside_character()) return k;
    const CareTable& needs_care = care_tables[utf8_][refuse_control_];
    std::size_t end = k;
    while (end < input.size() && !needs_care[input[end]]) ++end;
    if (end == k) return k;
    output_.insert(output_.end(), input.begin() + static_cast<std::ptrdiff_t>(k),
                   input.begin() + static_cast<std::ptrdiff_t>(end));
    column_ += end - k;
    byte_column_ += end - k;
    return end;
  }

  // A byte of a source still read as UTF-8: true when taken as such; false when it shows the
  // source is no UTF-8, and the column then counts bytes from here on.
  bool take_utf8(std::uint8_t c) {
    const Utf8Decoder::Step step = decoder_.feed(c);
    beyond_ascii_ = true;
    if (step.kind == Utf8Decoder::Kind::invalid) {
      if (!tabs_differ_) {
        utf8_ = false;
        column_ = byte_column_;
      }
      return false;
    }
    ++byte_column_;
    if (step.kind == Utf8Decoder::Kind::character) {
      // A byte-order mark takes no column, wherever it stands.
      if (step.character != byte_order_mark) ++column_;
      wide_in_line_ = true;
    }
    output_.push_back(c);
    return true;
  }

  // A byte taken as one character; false at a limit or a refused control byte.
  bool take_byte(std::uint8_t c) {
    if (refuse_control_ && is_control_byte(c)) {
      result_.control_byte = c;
      return false;
    }
    if (c == '~') item_lines_ = 0;
    if (c == '\t') {
      expand_tab();
      return true;
    }
    if (c == '\n' && !end_line()) return false;
    output_.push_back(c);
    ++column_;
    ++byte_column_;
    if (c == '\n') column_ = byte_column_ = 0, wide_in_line_ = false;
    return true;
  }

  void expand_tab() {
    result_.tab_seen = true;
    const std::size_t blanks = tab_blanks(column_, tab_width_);
    const std::size_t byte_blanks = tab_blanks(byte_column_, tab_width_);
    if (utf8_ && wide_in_line_ && blanks != byte_blanks) tabs_differ_ = true;
    output_.insert(output_.end(), blanks, ' ');
    column_ += blanks;
    byte_column_ += byte_blanks;
  }

  // Counts a line end against the limits; false at one.
  bool end_line() {
    ++result_.lines;
    ++item_lines_;
    if (item_lines_ > item_line_limit && limit_items_) {
      result_.limit = LineLimit::item_lines;
      return false;
    }
    if (result_.lines % 30 == 0 && progress_.lines) progress_.lines(result_.lines);
    if (result_.lines > catalog_line_limit && limit_catalog_) {
      result_.limit = LineLimit::catalog_lines;
      return false;
    }
    return true;
  }

  CopyEnd end() const {
    if (utf8_ && decoder_.inside_character())
      return tabs_differ_ ? CopyEnd::again_as_bytes : CopyEnd::bytes;
    return utf8_ && beyond_ascii_ ? CopyEnd::utf8 : CopyEnd::bytes;
  }

  const bool limit_items_;
  const bool limit_catalog_;
  const bool refuse_control_;
  const int tab_width_;
  bool utf8_;
  const CopyProgress& progress_;
  CopyResult result_;
  // Characters of the line so far, tabs expanded; while the source may still be UTF-8, the
  // same count taking each byte as a character.
  std::size_t column_ = 0;
  std::size_t byte_column_ = 0;
  int item_lines_ = 0;
  bool beyond_ascii_ = false;
  bool wide_in_line_ = false;  // a character of several bytes on this line so far
  bool tabs_differ_ = false;   // a tab expanded differently from how the bytes would expand it
  Utf8Decoder decoder_;
  std::vector<std::uint8_t> output_;
};

}  // namespace

CopyResult copy_expanding_tabs(files::InputFile& source, files::ByteSink& copy,
                               const CatalogNames& names, const CopyRules& rules,
                               const CopyProgress& progress) {
  return TabExpander(names, rules, progress).run(source, copy);
}

}  // namespace ventax::catalog
