#include "delimited/json_lines_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "delimited/delimited_layout.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace ventax::delimited {

namespace {

constexpr std::size_t read_chunk = 64 * 1024;

std::string code_point(char32_t character) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (; character != 0 || hex.size() < 4; character >>= 4)
    hex.insert(hex.begin(), digits[character & 0xF]);
  return "U+" + hex;
}

// A member name as a reason shows it: in quotation marks, its first 40 bytes or so, control
// characters (C1 ones included) as '?', so that a name from the file can't reach the terminal
// as a command. The name is well-formed UTF-8.
std::string shown_name(std::string_view name) {
  std::string shown = "\"";
  std::size_t cut = std::min<std::size_t>(name.size(), 40);
  while (cut < name.size() && (static_cast<std::uint8_t>(name[cut]) & 0xC0) == 0x80) --cut;
  const std::string_view kept = name.substr(0, cut);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto value = static_cast<std::uint8_t>(kept[k]);
    const bool c1 =
        value == 0xC2 && k + 1 < kept.size() && static_cast<std::uint8_t>(kept[k + 1]) < 0xA0;
    if (c1) ++k;
    shown += (value < 0x20 || value == 0x7F || c1) ? '?' : kept[k];
  }
  if (cut < name.size()) shown += "...";
  return shown + "\"";
}

// One line of JSON, parsed by recursive descent into exactly the shapes the format has. The
// first fault ends the parse and is kept in `reason`.
class LineParser {
 public:
  explicit LineParser(std::string_view line) : line_(line) {}

  std::string reason;

  bool fail(std::string what) {
    if (reason.empty()) reason = std::move(what);
    return false;
  }
  bool syntax(const std::string& what) {
    return fail("not valid JSON at column " + std::to_string(at_ + 1) + ": " + what);
  }

  void skip_blanks() {
    while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t' || line_[at_] == '\r'))
      ++at_;
  }
  bool at_end() const { return at_ >= line_.size(); }
  char peek() const { return at_end() ? '\0' : line_[at_]; }
  bool take(char expected) {
    if (peek() != expected) return false;
    ++at_;
    return true;
  }

  // An object whose members `member(name)` parses; false on the first fault.
  template <typename Member>
  bool object(Member member) {
    skip_blanks();
    if (at_end()) return fail("an empty line (each line holds one JSON object)");
    if (!take('{')) return syntax("expected '{'");
    skip_blanks();
    if (!take('}')) {
      for (;;) {
        skip_blanks();
        std::string name;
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

  // A string's characters in UTF-8.
  bool string(std::string& out) {
    if (!take('"')) return syntax("expected a string");
    for (;;) {
      if (at_end()) return syntax("the line ends inside a string");
      const auto byte = static_cast<std::uint8_t>(line_[at_]);
      if (byte == '"') {
        ++at_;
        return true;
      }
      if (byte == '\\') {
        if (!escape(out)) return false;
      } else if (byte < 0x20) {
        return syntax("a control character inside a string must be escaped");
      } else if (byte < 0x80) {
        out += static_cast<char>(byte);
        ++at_;
      } else {
        const auto character = text::decode_utf8(line_.substr(at_));
        if (!character) return syntax("bytes that are not UTF-8");
        out.append(line_.substr(at_, character->length));
        at_ += character->length;
      }
    }
  }

  // The literal true or false.
  bool boolean(const std::string& name, bool& out) {
    for (const std::string_view literal : {"true", "false"}) {
      if (line_.substr(at_).starts_with(literal)) {
        at_ += literal.size();
        out = literal == "true";
        return true;
      }
    }
    return fail(shown_name(name) + " must be true or false");
  }

  bool number(std::string& out) {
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

  // A string member's value in UTF-8, without control characters.
  bool utf8_value(const std::string& name, std::string& out) {
    if (peek() != '"') return fail(shown_name(name) + " must be a string");
    out.clear();
    if (!string(out)) return false;
    for (const char byte : out) {
      const auto value = static_cast<std::uint8_t>(byte);
      if (value < 0x20 || value == 0x7F)
        return fail(shown_name(name) + " holds a control character (" + code_point(value) +
                    "), which catalog text cannot hold");
    }
    return true;
  }

  // A string member's value in code page 437.
  bool text_value(const std::string& name, std::string& out) {
    std::string utf8;
    if (!utf8_value(name, utf8)) return false;
    out.clear();
    std::string_view rest = utf8;
    while (!rest.empty()) {
      const auto character = text::decode_utf8(rest);  // the string was checked as it was read
      rest.remove_prefix(character->length);
      const char32_t c = character->character;
      const auto byte = text::unicode_to_cp437(c, text::Cp437Bytes::text);
      if (!byte) {
        std::string shown;
        if (c >= 0xA0) {
          text::append_utf8(shown, c);
          shown = "\"" + shown + "\" ";
        }
        return fail(shown_name(name) + " holds " + shown + "(" + code_point(c) +
                    "), which code page 437 has no form for");
      }
      out += static_cast<char>(*byte);
    }
    return true;
  }

 private:
  bool hex4(char32_t& unit) {
    unit = 0;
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
};

JsonRead refused(std::uint64_t line, std::string reason) {
  return {JsonStatus::refused, line, std::move(reason)};
}

// True (and the reason kept) when the member was seen before.
bool duplicate(LineParser& parser, bool& seen, const std::string& name) {
  if (seen) {
    parser.fail(shown_name(name) + " appears twice");
    return true;
  }
  seen = true;
  return false;
}

}  // namespace

JsonLinesReader::JsonLinesReader(files::InputFile& source, std::size_t line_limit)
    : source_(source), line_limit_(line_limit), buffer_(read_chunk) {}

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
    const auto* newline = static_cast<const std::uint8_t*>(std::memchr(start, '\n', end_ - next_));
    const std::size_t count = newline ? static_cast<std::size_t>(newline - start) : end_ - next_;
    any = true;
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
  if (!source_.status().ok()) return LineStatus::input_failed;
  if (!any) return LineStatus::end;
  ++line_number_;
  if (line_number_ == 1 && line_.starts_with("\xEF\xBB\xBF")) line_.erase(0, 3);
  return too_long ? LineStatus::too_long : LineStatus::line;
}

namespace {

// Parses `line` as a header line into `header`; why it is none, or nothing.
std::string parse_header(std::string_view line, JsonHeader& header) {
  header = JsonHeader{};
  LineParser parser(line);
  bool catalog = false;
  bool title = false;
  bool seen_protected = false;
  const bool parsed = parser.object([&](const std::string& name) {
    if (name == "catalog")
      return !duplicate(parser, catalog, name) && parser.utf8_value(name, header.catalog);
    if (name == "title")
      return !duplicate(parser, title, name) && parser.text_value(name, header.title);
    if (name == "protected")
      return !duplicate(parser, seen_protected, name) &&
             parser.boolean(name, header.protected_by_password);
    return parser.fail(
        "the first line is not the header {\"catalog\":...,\"title\":...}: it holds " +
        shown_name(name));
  });
  if (parsed && !(catalog && title))
    parser.fail(std::string("the header has no \"") + (catalog ? "title" : "catalog") + "\"");
  return parser.reason;
}

}  // namespace

JsonRead JsonLinesReader::read_header(JsonHeader& header) {
  const LineStatus status = next_line();
  if (status != LineStatus::line) return unread(status);
  if (std::string reason = parse_header(line_, header); !reason.empty())
    return refused(line_number_, std::move(reason));
  return {JsonStatus::read, line_number_, {}};
}

JsonRead JsonLinesReader::read_item_or_header(JsonItem& item, JsonHeader& header) {
  const LineStatus status = next_line();
  if (status != LineStatus::line) return unread(status);
  // A line that opens with "catalog" and holds no item's members is the next catalog's header.
  if (parse_header(line_, header).empty()) return {JsonStatus::header, line_number_, {}};
  return parse_item(item);
}

JsonRead JsonLinesReader::read_item(JsonItem& item) {
  const LineStatus status = next_line();
  if (status != LineStatus::line) return unread(status);
  return parse_item(item);
}

JsonRead JsonLinesReader::parse_item(JsonItem& item) {
  item.description.clear();
  LineParser parser(line_);
  std::array<bool, 4> seen{};
  bool catalog = false;
  item.catalog.clear();
  const auto description = [&] {
    if (!parser.take('[')) return parser.fail("\"description\" must be an array of strings");
    parser.skip_blanks();
    if (parser.take(']')) return true;
    for (;;) {
      parser.skip_blanks();
      if (item.description.size() == record_description_lines)
        return parser.fail("\"description\" holds more than " +
                           std::to_string(record_description_lines) +
                           " lines, which an item cannot hold");
      if (parser.peek() != '"') return parser.syntax("expected a string");
      item.description.emplace_back();
      if (!parser.text_value("description", item.description.back())) return false;
      parser.skip_blanks();
      if (parser.take(',')) continue;
      if (parser.take(']')) return true;
      return parser.syntax("expected ',' or ']'");
    }
  };
  const bool parsed = parser.object([&](const std::string& name) {
    if (name == "order_number")
      return !duplicate(parser, seen[0], name) && parser.text_value(name, item.order_number);
    if (name == "title")
      return !duplicate(parser, seen[1], name) && parser.text_value(name, item.title);
    if (name == "price") {
      if (duplicate(parser, seen[2], name)) return false;
      const char first = parser.peek();
      if (first == '-' || (first >= '0' && first <= '9')) return parser.number(item.price);
      return parser.text_value(name, item.price);
    }
    if (name == "description") return !duplicate(parser, seen[3], name) && description();
    if (name == "catalog")
      return !duplicate(parser, catalog, name) && parser.utf8_value(name, item.catalog);
    return parser.fail("an item holds no member " + shown_name(name));
  });
  if (parsed) {
    constexpr std::array<const char*, 4> names = {"order_number", "title", "price", "description"};
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (!seen[k]) {
        parser.fail(std::string("the item has no \"") + names[k] + "\"");
        break;
      }
    }
  }
  if (!parser.reason.empty()) return refused(line_number_, parser.reason);
  return {JsonStatus::read, line_number_, {}};
}

JsonRead JsonLinesReader::unread(LineStatus status) const {
  if (status == LineStatus::end) return {JsonStatus::end, line_number_ + 1, {}};
  if (status == LineStatus::input_failed) return {JsonStatus::input_failed, line_number_ + 1, {}};
  return refused(line_number_, "the line is longer than " + std::to_string(line_limit_) +
                                   " bytes, the most a line may hold");
}

void fill_fields(const JsonItem& item, FieldTable& table) {
  table = FieldTable{};
  const auto put = [&table](std::size_t slot, const std::string& text) {
    table.overlong[slot] = text.size() > FieldTable::kept_length;
    table.fields[slot] = text.substr(0, FieldTable::kept_length);
  };
  put(0, item.order_number);
  put(1, item.title);
  put(2, item.price);
  for (std::size_t k = 0; k < item.description.size() && 3 + k < FieldTable::slot_count; ++k)
    put(3 + k, item.description[k]);
  table.last_field_index = static_cast<int>(2 + item.description.size());
  table.field_count = 3 + item.description.size();
}

}  // namespace ventax::delimited
