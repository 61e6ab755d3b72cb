/*
 * Reads a JSON Lines file through a 64 KB buffer one line at a time, then parses each line with
 * LineParser, a recursive-descent parser that stops at the first fault and keeps its reason.
 * read_header must run first. When its line holds any item member, it sets replay_, so the next
 * read_item parses the same held line_ again instead of fetching a new one. read_item gathers the
 * heading members, the description (an array, one text, or numbered members) and the catalog name,
 * and refuses missing or duplicate members. fill_fields then moves a read item into the import's
 * field table.
 */
#include "delimited/json_lines_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "delimited/delimited_layout.h"
#include "text/cp437.h"
#include "text/stored_text.h"
#include "text/utf8.h"

namespace ventax::delimited {

namespace {

// Size of each read from the source; next_line assembles a line longer than this across several
// refills.
constexpr std::size_t read_chunk = 64 * 1024;

using text::code_point;

// A member name as a reason shows it: in quotation marks, its first 40 bytes or so, control
// characters (C1 ones included) as '?', so that a name from the file can't reach the terminal
// as a command. The name is well-formed UTF-8.
std::string shown_name(std::string_view name) {
  std::string shown = "\"";
  // Steps back over continuation bytes so the cut never splits a UTF-8 character: with 41 bytes
  // where bytes 39 and 40 form one 2-byte character, cut goes from 40 to 39.
  std::size_t cut = std::min<std::size_t>(name.size(), 40);
  while (cut < name.size() && (static_cast<std::uint8_t>(name[cut]) & 0xC0) == 0x80) --cut;
  const std::string_view kept = name.substr(0, cut);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto value = static_cast<std::uint8_t>(kept[k]);
    // A C1 control (U+0080 to U+009F) is encoded as 0xC2 followed by 0x80 to 0x9F; the pair is
    // consumed together and shown as a single '?'.
    const bool c1 =
        value == 0xC2 && k + 1 < kept.size() && static_cast<std::uint8_t>(kept[k + 1]) < 0xA0;
    if (c1) ++k;
    shown += (value < 0x20 || value == 0x7F || c1) ? '?' : kept[k];
  }
  // The ellipsis marks only a name that was shortened.
  if (cut < name.size()) shown += "...";
  return shown + "\"";
}

// One line of JSON, parsed by recursive descent into exactly the shapes the format has. The
// first fault ends the parse and is kept in `reason`.
class LineParser {
 public:
  // The parser holds a view, so the line's text must stay unchanged while it parses.
  explicit LineParser(std::string_view line) : line_(line) {}

  std::string reason;
  // Where text_value tells the characters it replaced; nowhere when null.
  std::vector<JsonReplaced>* replaced = nullptr;

  // Only the first reason is kept; it still returns false, so every caller can write `return
  // fail(...)` and later faults cannot overwrite the first.
  bool fail(std::string what) {
    if (reason.empty()) reason = std::move(what);
    return false;
  }
  // at_ + 1 turns the 0-based byte offset into a 1-based column; this column counts bytes, not
  // characters.
  bool syntax(const std::string& what) {
    return fail("not valid JSON at column " + std::to_string(at_ + 1) + ": " + what);
  }

  // CR counts as a blank, which is how a CR LF line end passes: the trailing CR is skipped after
  // the closing brace.
  void skip_blanks() {
    while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t' || line_[at_] == '\r'))
      ++at_;
  }
  bool at_end() const { return at_ >= line_.size(); }
  // At the end of the line peek gives '\0', so take() and the digit checks fail there without
  // their own bounds checks.
  char peek() const { return at_end() ? '\0' : line_[at_]; }
  bool take(char expected) {
    if (peek() != expected) return false;
    ++at_;
    return true;
  }

  // An object whose members `member(name)` parses; false on the first fault.
  template <typename Member>
  bool object(Member member) {
    // The whole line must be one object with only blanks around it. `member` must consume the
    // member's value and return false, with a reason kept, on a fault.
    skip_blanks();
    if (at_end()) return fail("an empty line (each line holds one JSON object)");
    if (!take('{')) return syntax("expected '{'");
    skip_blanks();
    if (!take('}')) {
      for (;;) {
        skip_blanks();
        std::string name;
        // A comma followed by '}' lands here, so a trailing comma is refused as "expected a member
        // name".
        if (peek() != '"') return syntax("expected a member name");
        if (!string(name)) return false;
        skip_blanks();
        if (!take(':')) return syntax("expected ':'");
        skip_blanks();
        if (!member(name)) return false;
        skip_blanks();
        if (take(',')) continue;
        if (take('}')) break;
        return syntax("expected ',' or '}'");
      }
    }
    skip_blanks();
    if (!at_end()) return syntax("text after the object");
    return true;
  }

  // A string's characters in UTF-8; with `columns`, the column in the line where each begins.
  bool string(std::string& out, std::vector<std::uint64_t>* columns = nullptr) {
    if (!take('"')) return syntax("expected a string");
    // The first character's column is found by counting characters up to the byte after the
    // opening quote; later columns are advanced incrementally.
    std::uint64_t column = columns != nullptr ? character_column() : 0;
    for (;;) {
      if (at_end()) return syntax("the line ends inside a string");
      const auto byte = static_cast<std::uint8_t>(line_[at_]);
      if (byte == '"') {
        ++at_;
        return true;
      }
      if (columns != nullptr) {
        columns->push_back(column);
        // An escape takes as many columns as its bytes, a character one.
        if (byte == '\\') {
          const std::size_t from = at_;
          if (!escape(out)) return false;
          column += at_ - from;
          continue;
        }
        ++column;
      }
      if (byte == '\\') {
        if (!escape(out)) return false;
      } else if (byte < 0x20) {
        return syntax("a control character inside a string must be escaped");
      } else if (byte < 0x80) {
        out += static_cast<char>(byte);
        ++at_;
      } else {
        // A multi-byte character is decoded only to check it and to learn its length; its bytes
        // are copied unchanged.
        const auto character = text::decode_utf8(line_.substr(at_));
        if (!character) return syntax("bytes that are not UTF-8");
        out.append(line_.substr(at_, character->length));
        at_ += character->length;
      }
    }
  }

  bool number(std::string& out) {
    // Keeps the number's text exactly as written, e.g. "-0.50e+2". "012" reads as "0", and the
    // object then refuses the '1' with "expected ',' or '}'".
    const std::size_t start = at_;
    const auto digits = [this] {
      const std::size_t first = at_;
      while (peek() >= '0' && peek() <= '9') ++at_;
      return at_ > first;
    };
    take('-');
    if (take('0')) {
      // a leading zero stands alone
    } else if (!digits()) {
      return syntax("expected a digit");
    }
    if (take('.') && !digits()) return syntax("expected a digit after '.'");
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return syntax("expected a digit in the exponent");
    }
    out.assign(line_.substr(start, at_ - start));
    return true;
  }

  // A string member's value in UTF-8. A text of the catalog holds no NUL, CR or LF; any other
  // value (a name) holds no control character at all.
  bool utf8_value(const std::string& name, std::string& out, bool catalog_text = false,
                  bool line_breaks = false, std::vector<std::uint64_t>* columns = nullptr) {
    if (peek() != '"') return fail(shown_name(name) + " must be a string");
    out.clear();
    if (!string(out, columns)) return false;
    for (const char byte : out) {
      const auto value = static_cast<std::uint8_t>(byte);
      const bool held =
          catalog_text && value != 0 && ((value != '\r' && value != '\n') || line_breaks);
      if ((value < 0x20 || value == 0x7F) && !held)
        return fail(shown_name(name) + " holds a control character (" + code_point(value) +
                    "), which catalog text cannot hold");
    }
    return true;
  }

  // A string member's value in code page 437; what could not be kept as it stands is told.
  bool text_value(const std::string& name, std::string& out, bool line_breaks = false) {
    std::string utf8;
    // Cleared for each string so that its entries, one per decoded character, index only this
    // string.
    columns_.clear();
    if (!utf8_value(name, utf8, true, line_breaks, &columns_)) return false;
    std::vector<text::Replacement> replacements;
    out = text::stored_text(utf8, &replacements);
    for (const text::Replacement& replacement : replacements) {
      // The replacement's 1-based column picks the entry of that character, giving the column in
      // the line where it was written; an index outside the entries gives column 0.
      const std::size_t index = replacement.column - 1;
      if (replaced != nullptr)
        replaced->push_back({index < columns_.size() ? columns_[index] : 0, replacement});
    }
    return true;
  }

  // A text of the item as a string, a number (as written) or null (empty).
  bool loose_text_value(const std::string& name, std::string& out) {
    const char first = peek();
    // A number is chosen by its first byte; "true" or any other word falls through to the refusal
    // below.
    if (first == '-' || (first >= '0' && first <= '9')) return number(out);
    if (literal("null")) {
      out.clear();
      return true;
    }
    if (first != '"') return fail(shown_name(name) + " must be a string, a number or null");
    return text_value(name, out);
  }

  bool literal(std::string_view word) {
    // Compares bytes only, without checking what follows: "nullx" passes here and is then refused
    // by the caller's next check.
    if (line_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Any JSON value, read and dropped.
  bool skip_value(int depth = 0) {
    // The depth cap bounds the recursion on deeply nested values that are being skipped.
    if (depth > 64) return fail("values nested too deep");
    skip_blanks();
    const char first = peek();
    std::string ignored;
    if (first == '"') return string(ignored);
    if (first == '-' || (first >= '0' && first <= '9')) return number(ignored);
    if (literal("null") || literal("true") || literal("false")) return true;
    const bool array = first == '[';
    if (!array && first != '{') return syntax("expected a value");
    ++at_;
    skip_blanks();
    // An empty array or object ends at once.
    if (take(array ? ']' : '}')) return true;
    for (;;) {
      skip_blanks();
      if (!array) {
        if (peek() != '"' || !string(ignored)) return syntax("expected a member name");
        skip_blanks();
        if (!take(':')) return syntax("expected ':'");
      }
      if (!skip_value(depth + 1)) return false;
      skip_blanks();
      if (take(',')) continue;
      if (take(array ? ']' : '}')) return true;
      return syntax(array ? "expected ',' or ']'" : "expected ',' or '}'");
    }
  }

  // The column (1-based, in characters) of the next byte.
  std::uint64_t character_column() const {
    std::uint64_t column = 1;
    // Counts the bytes before at_ that are not continuation bytes (10xxxxxx). For "ab" followed by
    // a 2-byte character, at_ = 4 gives column 4.
    for (std::size_t k = 0; k < at_ && k < line_.size(); ++k)
      if ((static_cast<std::uint8_t>(line_[k]) & 0xC0) != 0x80) ++column;
    return column;
  }

 private:
  bool hex4(char32_t& unit) {
    unit = 0;
    // Accumulates four hex digits, most significant first; at the end of the line peek's '\0'
    // makes it fail.
    for (int k = 0; k < 4; ++k) {
      const char digit = peek();
      int value;
      if (digit >= '0' && digit <= '9')
        value = digit - '0';
      else if (digit >= 'a' && digit <= 'f')
        value = digit - 'a' + 10;
      else if (digit >= 'A' && digit <= 'F')
        value = digit - 'A' + 10;
      else
        return syntax("expected four hexadecimal digits after \\u");
      unit = unit * 16 + static_cast<char32_t>(value);
      ++at_;
    }
    return true;
  }

  bool escape(std::string& out) {
    ++at_;  // the backslash
    const char kind = peek();
    // at_ advances even at the end of the line; the default case steps back, so the column
    // reported points at the unknown letter.
    ++at_;
    switch (kind) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: --at_; return syntax("an unknown escape");
    }
    char32_t unit;
    if (!hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return syntax("a low surrogate without a high one");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      char32_t low;
      if (!take('\\') || !take('u')) return syntax("a high surrogate without a low one");
      if (!hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return syntax("a high surrogate without a low one");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    text::append_utf8(out, unit);
    return true;
  }

  std::string_view line_;
  std::size_t at_ = 0;
  // Byte columns in the line, one for each character of the string text_value reads.
  std::vector<std::uint64_t> columns_;  // of the characters of the string text_value reads
};

JsonRead refused(std::uint64_t line, std::string reason) {
  return {JsonStatus::refused, line, std::move(reason)};
}

// True (and the reason kept) when the member was seen before.
bool duplicate(LineParser& parser, bool& seen, const std::string& name) {
  // The flag is set on the first sighting, so the second one refuses the line.
  if (seen) {
    parser.fail(shown_name(name) + " appears twice");
    return true;
  }
  seen = true;
  return false;
}

}  // namespace

// The buffer is allocated once, at its full chunk size, and reused for every fill.
JsonLinesReader::JsonLinesReader(files::InputFile& source, std::size_t line_limit)
    : source_(source), line_limit_(line_limit), buffer_(read_chunk) {}

// Returns false without reading again once a read has given 0 bytes; next_line checks the source's
// status afterwards.
bool JsonLinesReader::fill() {
  if (at_end_) return false;
  next_ = 0;
  end_ = source_.read(std::span(buffer_));
  if (end_ == 0) at_end_ = true;
  return end_ > 0;
}

JsonLinesReader::LineStatus JsonLinesReader::next_line() {
  line_.clear();
  bool too_long = false;
  bool any = false;
  for (;;) {
    if (next_ == end_ && !fill()) break;
    const auto* start = buffer_.data() + next_;
    // Looks for the line end only in the unread part of the buffer.
    const auto* newline = static_cast<const std::uint8_t*>(std::memchr(start, '\n', end_ - next_));
    const std::size_t count = newline ? static_cast<std::size_t>(newline - start) : end_ - next_;
    // Set as soon as any byte is available, so an empty line ("\n") is still a line, and a last
    // line without a newline counts too.
    any = true;
    // Once the line exceeds the limit, the text gathered so far is dropped and its memory
    // released. The rest is still consumed up to its newline, so a 3 MB line under a 1 MB limit is
    // streamed past chunk by chunk and the reader stands at the next line.
    if (!too_long && line_.size() + count > line_limit_) {
      too_long = true;
      line_.clear();
      line_.shrink_to_fit();
    }
    if (!too_long) line_.append(reinterpret_cast<const char*>(start), count);
    next_ += count;
    if (newline) {
      ++next_;
      break;
    }
  }
  // A read failure takes precedence over any text already gathered.
  if (!source_.status().ok()) return LineStatus::input_failed;
  if (!any) return LineStatus::end;
  // Counts only the lines returned, so after the last one the end is reported as line_number_ + 1.
  ++line_number_;
  // A byte-order mark is removed from the first line only; on any later line it stays and fails
  // the parse.
  if (line_number_ == 1 && line_.starts_with("\xEF\xBB\xBF")) line_.erase(0, 3);
  return too_long ? LineStatus::too_long : LineStatus::line;
}

namespace {

// The number n of "description_n" (1 to 12), or 0.
std::size_t numbered_line(std::string_view name) {
  // "description_7" gives 7; "description_07" and "description_0" give 0 (leading zero), and so
  // does any number above record_description_lines.
  constexpr std::string_view prefix = "description_";
  if (!name.starts_with(prefix)) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') return 0;
  std::size_t number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return 0;
    number = number * 10 + static_cast<std::size_t>(digit - '0');
  }
  return number <= record_description_lines ? number : 0;
}

bool is_item_member(std::string_view name) {
  // "title" and "catalog" are left out because a header holds them too; only these members tell an
  // item from a header.
  return name == "order_number" || name == "price" || name == "description" ||
         numbered_line(name) != 0;
}

}  // namespace

JsonRead JsonLinesReader::read_header(JsonHeader& header) {
  const LineStatus status = next_line();
  if (status != LineStatus::line) return unread(status);
  header = JsonHeader{};
  LineParser parser(line_);
  parser.replaced = &header.replaced;
  bool catalog = false;
  bool title = false;
  bool item_member = false;
  // Any item member anywhere in the line makes the line an item, even when "catalog" and "title"
  // are present as well.
  const bool parsed = parser.object([&](const std::string& name) {
    if (name == "catalog")
      return !duplicate(parser, catalog, name) && parser.utf8_value(name, header.catalog);
    if (name == "title")
      return !duplicate(parser, title, name) && parser.loose_text_value(name, header.title);
    if (is_item_member(name)) {
      item_member = true;
    } else {
      header.unknown_members.push_back(shown_name(name));
    }
    return parser.skip_value();
  });
  // Drops what was gathered into the header. replay_ makes read_item parse line_ again, which
  // still holds this line, and line_number_ stays on it.
  if (parsed && item_member) {
    // No header: the first line is the first item.
    header = JsonHeader{};
    header.absent = true;
    replay_ = true;
    return {JsonStatus::read, line_number_, {}};
  }
  // When both members are missing, "catalog" is the one named.
  if (parsed && !(catalog && title))
    parser.fail(std::string("the header has no \"") + (catalog ? "title" : "catalog") + "\"");
  if (!parser.reason.empty()) return refused(line_number_, parser.reason);
  return {JsonStatus::read, line_number_, {}};
}

namespace {

// "description" as an array of lines (strings or null) or as one text whose line breaks part
// its lines.
bool description_value(LineParser& parser, std::vector<std::string>& lines) {
  // Splits at LF and drops a CR just before it: "a\r\nb\n" gives "a", "b", with no empty line
  // after a final break, while "" gives one empty line and "a\n\nb" gives "a", "", "b".
  if (parser.peek() == '"') {
    std::string text;
    if (!parser.text_value("description", text, true)) return false;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
      std::size_t cut = end;
      if (cut > from && text[cut - 1] == '\r') --cut;
      lines.push_back(text.substr(from, cut - from));
    }
    if (from < text.size() || lines.empty()) lines.push_back(text.substr(from));
    if (lines.size() > record_description_lines)
      return parser.fail("\"description\" holds more than " +
                         std::to_string(record_description_lines) +
                         " lines, which an item cannot hold");
    return true;
  }
  if (!parser.take('['))
    return parser.fail("\"description\" must be an array of strings, or a string");
  parser.skip_blanks();
  if (parser.take(']')) return true;
  for (;;) {
    parser.skip_blanks();
    // Checked before each element is added, so the element after the record_description_lines-th
    // is refused.
    if (lines.size() == record_description_lines)
      return parser.fail("\"description\" holds more than " +
                         std::to_string(record_description_lines) +
                         " lines, which an item cannot hold");
    lines.emplace_back();
    // Numbers are not accepted here, unlike in the numbered members: anything but null or a string
    // is refused.
    if (parser.literal("null")) {
      // an empty line
    } else if (parser.peek() != '"') {
      return parser.syntax("expected a string");
    } else if (!parser.text_value("description", lines.back())) {
      return false;
    }
    parser.skip_blanks();
    if (parser.take(',')) continue;
    if (parser.take(']')) return true;
    return parser.syntax("expected ',' or ']'");
  }
}

}  // namespace

JsonRead JsonLinesReader::read_item(JsonItem& item) {
  // The line read_header left in line_ is parsed now, without reading a new one.
  if (replay_) {
    replay_ = false;
  } else if (const LineStatus status = next_line(); status != LineStatus::line) {
    return unread(status);
  }
  item = JsonItem{};
  LineParser parser(line_);
  parser.replaced = &item.replaced;
  // Indices: 0 order_number, 1 title, 2 price, 3 description.
  std::array<bool, 4> seen{};
  bool catalog = false;
  // The standard form's columns description_1 to description_12.
  std::array<bool, record_description_lines> numbered_seen{};
  // Collected by slot so the members may come in any order; a number not given stays empty.
  std::array<std::string, record_description_lines> numbered;
  bool any_numbered = false;
  const bool parsed = parser.object([&](const std::string& name) {
    if (name == "order_number")
      return !duplicate(parser, seen[0], name) && parser.loose_text_value(name, item.order_number);
    if (name == "title")
      return !duplicate(parser, seen[1], name) && parser.loose_text_value(name, item.title);
    if (name == "price")
      return !duplicate(parser, seen[2], name) && parser.loose_text_value(name, item.price);
    if (name == "description")
      return !duplicate(parser, seen[3], name) && description_value(parser, item.description);
    if (const std::size_t line = numbered_line(name); line != 0) {
      any_numbered = true;
      return !duplicate(parser, numbered_seen[line - 1], name) &&
             parser.loose_text_value(name, numbered[line - 1]);
    }
    if (name == "catalog")
      return !duplicate(parser, catalog, name) && parser.utf8_value(name, item.catalog);
    item.unknown_members.push_back(shown_name(name));
    return parser.skip_value();
  });
  if (parsed) {
    constexpr std::array<const char*, 3> names = {"order_number", "title", "price"};
    // Names only the first missing member, in the order order_number, title, price.
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (!seen[k]) {
        parser.fail(std::string("the item has no \"") + names[k] + "\"");
        break;
      }
    }
    if (seen[3] && any_numbered)
      parser.fail("the item has both \"description\" and \"description_1\" to \"description_12\"");
  }
  if (!parser.reason.empty()) return refused(line_number_, parser.reason);
  // With description_1 "a", description_3 "c" and 5 to 12 empty, the item gets three lines: "a",
  // "", "c". If all are empty, there are no lines.
  if (any_numbered) {
    // The columns' width is no part of the item: empty ones after the last text are no lines.
    std::size_t count = numbered.size();
    while (count > 0 && numbered[count - 1].empty()) --count;
    item.description.assign(numbered.begin(),
                            numbered.begin() + static_cast<std::ptrdiff_t>(count));
  }
  return {JsonStatus::read, line_number_, {}};
}

JsonRead JsonLinesReader::unread(LineStatus status) const {
  // end and input_failed name the line after the last one returned; too_long names the long line
  // itself, which next_line has already counted.
  if (status == LineStatus::end) return {JsonStatus::end, line_number_ + 1, {}};
  if (status == LineStatus::input_failed) return {JsonStatus::input_failed, line_number_ + 1, {}};
  return refused(line_number_, "the line is longer than " + std::to_string(line_limit_) +
                                   " bytes, the most a line may hold");
}

void fill_fields(const JsonItem& item, FieldTable& table) {
  // Resets the table first, so no field of a previous item remains.
  table = FieldTable{};
  const auto put = [&table](std::size_t slot, const std::string& text) {
    // Each field keeps at most kept_length bytes and records whether more were cut off.
    table.overlong[slot] = text.size() > FieldTable::kept_length;
    table.fields[slot] = text.substr(0, FieldTable::kept_length);
  };
  put(0, item.order_number);
  put(1, item.title);
  put(2, item.price);
  for (std::size_t k = 0; k < item.description.size() && 3 + k < FieldTable::slot_count; ++k)
    put(3 + k, item.description[k]);
  // With two description lines, last_field_index is 4 (0-based) and field_count is 5.
  table.last_field_index = static_cast<int>(2 + item.description.size());
  table.field_count = 3 + item.description.size();
}

}  // namespace ventax::delimited
