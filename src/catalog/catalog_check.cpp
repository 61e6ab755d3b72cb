#include "catalog/catalog_check.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "catalog/catalog_limits.h"
#include "catalog/catalog_writer.h"
#include "catalog/price.h"
#include "catalog/source_encoding.h"
#include "catalog/source_text.h"
#include "files/byte_reader.h"
#include "text/text.h"

namespace ventax::catalog {

namespace {

// Only so much of one line is kept for the checks of its contents; its length and line end are
// followed to the end whatever its size.
constexpr std::size_t kept_line_size = 1 << 16;

class Checker {
 public:
  Checker(const CatalogNames& names, int tab_width,
          const std::function<void(const CatalogProblem&)>& report)
      : report_(&report),
        limit_items_(!names.reserved && !names.order_form),
        limit_lines_(!names.manual),
        // Order forms and the main program's own texts are no item catalogs: nobody exports them.
        check_items_(!names.reserved && !names.order_form),
        tab_width_(tab_width) {}

  // Problems are held back from now on, until release() or until the checker is dropped.
  void hold() { holding_ = true; }
  void release() {
    holding_ = false;
    for (const CatalogProblem& problem : held_) (*report_)(problem);
    held_.clear();
  }

  // A character that code page 437 lacks, stored as '?'.
  void unmapped(char32_t character) {
    char message[80];
    std::snprintf(message, sizeof message,
                  "character U+%04X has no code page 437 form and is stored as '?'",
                  static_cast<unsigned>(character));
    if (pending_cr_) {
      pending_cr_ = false;
      character_('\r');
    }
    error(width_ + 1, message);
    byte('?');
  }

  // A byte-order mark past the start of the text (texts joined end to end), which is not stored.
  void inner_mark() {
    if (pending_cr_) {
      pending_cr_ = false;
      character_('\r');
    }
    warning(width_ + 1, "a byte-order mark inside the text is left out");
  }

  void byte(std::uint8_t c) {
    if (c == '\n') {
      end_line(true);
      return;
    }
    // A CR counts as a character only when something but the line end follows it.
    if (pending_cr_) {
      pending_cr_ = false;
      character_('\r');
    }
    if (c == '\r') {
      pending_cr_ = true;
      return;
    }
    if (c == '~') {
      item_lines_ = 0;
      item_heading_ = line_;
    }
    if (c == '\t') {
      // Expanded as the compress command expands it, before anything else looks at the line.
      for (std::size_t n = tab_blanks(width_, tab_width_); n > 0; --n) character_(' ');
      return;
    }
    character_(c);
  }

  std::uint64_t finish() {
    if (width_ > 0 || pending_cr_) end_line(false);
    if (line_ <= 2 && check_items_) {
      // No second line at all: a catalog without items, which loses nothing.
      problem_at(2, 1, Severity::warning,
                 "second line is not a heading line, so the catalog exports no items");
    }
    release();
    return count_;
  }

 private:
  // One character of the line as the compress command leaves it (tabs expanded).
  void character_(std::uint8_t c) {
    ++width_;
    if (width_ > catalog_line_length && !reported_width_) {
      error(width_, "line is longer than " + std::to_string(catalog_line_length) + " characters");
      reported_width_ = true;
    }
    if (is_control_byte(c) && !reported_control_) {
      char message[32];
      std::snprintf(message, sizeof message, "control byte 0x%02X", c);
      error(width_, message);
      reported_control_ = true;
    }
    if (kept_.size() < kept_line_size) kept_.push_back(static_cast<char>(c));
  }

  // The line's contents are checked, then its line end counted as the compress command counts.
  void end_line(bool complete) {
    pending_cr_ = false;
    check_contents();
    if (complete) {
      ++item_lines_;
      if (limit_items_ && item_lines_ == item_line_limit + 1) {
        const std::string limit = " is longer than " + std::to_string(item_line_limit) + " lines";
        error(1, item_heading_ == 0 ? "text before the first item" + limit
                                    : "item" + limit + " (its heading is line " +
                                          std::to_string(item_heading_) + ")");
      }
      if (limit_lines_ && line_ == static_cast<std::uint64_t>(catalog_line_limit) + 1) {
        error(1, "catalog is longer than " + std::to_string(catalog_line_limit) + " lines");
      }
    }
    ++line_;
    width_ = 0;
    reported_width_ = reported_control_ = false;
    kept_.clear();
  }

  void check_contents() {
    const std::string_view line = kept_;
    if (line_ == 1) {
      const TitleParts title = split_title_line(line);
      if (title.password.size() > typed_password_limit) {
        error(line.find(title.password) + 1, "password is longer than " +
                                                 std::to_string(typed_password_limit) +
                                                 " characters and can never be typed at export");
      }
      return;
    }
    if (!check_items_) return;
    const bool heading = !line.empty() && line[0] == '~';
    if (line_ == 2 && !heading) {
      error(1, "second line is not a heading line, so the catalog exports no items");
    }
    if (heading) {
      in_item_ = true;
      description_ = 0;
      check_heading(line);
    } else if (in_item_ && ++description_ <= description_line_limit) {
      std::string text(line);
      text::clean_text(text);
      check_field(text, line.find_first_not_of(text::blank));
    }
  }

  void check_heading(std::string_view line) {
    const std::size_t start = line.find_first_not_of(text::blank, 1);
    if (start == std::string_view::npos) {
      warning(1, "heading line has no blank, so all of it is the order number");
      return;
    }
    const std::string_view content = line.substr(start);
    const HeadingParts parts = split_heading(content);
    const std::size_t first_blank = content.find(text::blank);
    if (first_blank == std::string_view::npos) {
      warning(1, "heading line has no blank, so all of it is the order number");
    } else if (parts.price.empty()) {
      warning(line.size(), "heading line has no price");
    }
    check_placed_price(line, parts.price);
    check_field(parts.order_number, start);
    if (first_blank != std::string_view::npos) {
      check_field(parts.description_title, line.find(parts.description_title, start + first_blank));
      check_field(parts.price, line.rfind(text::blank) + 1);
      check_price_reading(parts.price, line.rfind(text::blank) + 1);
    }
  }

  // A price that other programs, and --price=number, can't take for one number: one separator
  // before three digits groups thousands or starts three decimals. `at` is where it starts.
  void check_price_reading(const std::string& price, std::size_t at) {
    const PriceReading reading = read_price(price);
    if (reading.kind != PriceKind::ambiguous) return;
    warning(at + 1, "price \"" + price + "\" may be " + plain_number(reading.grouped) + " or " +
                        plain_number(reading.amount) + ": thousands or three decimals");
  }

  // The import pads a heading line with blanks up to the price column and writes the price
  // there. Text placed so that holds a blank was a price the heading rules cut to its last word
  // ("call us" is read as "us"). A blank inside an order number leaves no such trace: the line
  // is a valid heading with a shorter order number and a longer title.
  void check_placed_price(std::string_view line, std::string_view price) {
    if (price.empty() || line.size() <= price_column || line[price_column] == text::blank ||
        line[price_column - 1] != text::blank || line[price_column - 2] != text::blank) {
      return;
    }
    std::string_view placed = line.substr(price_column);
    placed = placed.substr(0, placed.find_last_not_of(text::blank) + 1);
    if (placed.find(text::blank) == std::string_view::npos) return;
    warning(price_column + 1, "text at the price column holds a blank: only \"" +
                                  std::string(price) + "\" of \"" + std::string(placed) +
                                  "\" is read as the price");
  }

  // A field as the export writes it and the import reads it back; `at` is where it starts in
  // the line (from 0), or npos when that is not known.
  void check_field(std::string_view field, std::size_t at) {
    const std::uint64_t base = at == std::string_view::npos ? 1 : at + 1;
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"', quote + 1)) {
      const std::size_t next = field.find_first_not_of(" \t\r", quote + 1);
      if (next != std::string_view::npos && field[next] == ',') {
        warning(base + quote,
                "quotation mark followed by a comma: an import would end the field here");
        break;
      }
    }
    if (field.size() > classic_field_length) {
      warning(base + classic_field_length, "field is longer than " +
                                               std::to_string(classic_field_length) +
                                               " characters: an import would split it");
    }
  }

  void error(std::uint64_t column, const std::string& message) {
    problem_at(line_, column, Severity::error, message);
  }
  void warning(std::uint64_t column, const std::string& message) {
    problem_at(line_, column, Severity::warning, message);
  }
  void problem_at(std::uint64_t line, std::uint64_t column, Severity severity,
                  const std::string& message) {
    ++count_;
    const CatalogProblem found{line, column == 0 ? 1 : column, severity, message};
    if (holding_) {
      held_.push_back(found);
    } else {
      (*report_)(found);
    }
  }

  const std::function<void(const CatalogProblem&)>* report_;
  bool holding_ = false;
  std::vector<CatalogProblem> held_;
  bool limit_items_;
  bool limit_lines_;
  bool check_items_;
  int tab_width_;

  std::uint64_t line_ = 1;
  std::size_t width_ = 0;  // characters of the line so far, tabs expanded
  bool pending_cr_ = false;
  bool reported_width_ = false;
  bool reported_control_ = false;
  std::string kept_;
  int item_lines_ = 0;              // as the compress command counts them
  std::uint64_t item_heading_ = 0;  // the line of the last item mark, 0 before the first
  bool in_item_ = false;
  int description_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace

std::uint64_t check_catalog(files::ByteSource& text, const CatalogNames& names, int tab_width,
                            const std::function<void(const CatalogProblem&)>& report) {
  // Two readings of the text go side by side from its first byte beyond ASCII, where they
  // start to differ, for as long as it may be UTF-8; each holds its problems back until the
  // text shows which one it is.
  Checker bytes(names, tab_width, report);
  std::optional<Checker> utf8;
  bool may_be_utf8 = true;
  bool at_start = true;  // no character of the text read yet
  Utf8Decoder decoder;
  files::ByteReader reader(text);
  for (int next = reader.next(); next >= 0; next = reader.next()) {
    const auto c = static_cast<std::uint8_t>(next);
    if (may_be_utf8 && (c >= 0x80 || decoder.inside_character())) {
      if (!utf8) {
        bytes.hold();
        utf8.emplace(bytes);
      }
      const Utf8Decoder::Step step = decoder.feed(c);
      if (step.kind == Utf8Decoder::Kind::invalid) {
        may_be_utf8 = false;
        utf8.reset();
        bytes.release();
      } else if (step.kind == Utf8Decoder::Kind::character) {
        const StoredByte stored = stored_byte(step.character);
        if (step.character == byte_order_mark) {
          // A byte-order mark is no character; past the start it is told, as it is left out.
          if (!at_start) utf8->inner_mark();
        } else if (stored.replaced) {
          utf8->unmapped(step.character);
        } else {
          utf8->byte(stored.byte);
        }
      }
    } else if (utf8) {
      utf8->byte(c);
    }
    at_start = at_start && may_be_utf8 && decoder.inside_character();
    bytes.byte(c);
  }
  // The reading that is not taken never releases what it held.
  if (utf8 && !decoder.inside_character()) return utf8->finish();
  return bytes.finish();
}

}  // namespace ventax::catalog
