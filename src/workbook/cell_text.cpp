/*
 * Turns workbook cell contents into catalog form. catalog_text decodes UTF-8 and _xHHHH_ escapes
 * and hands each character to a Builder, which maps it to code page 437 and records what was cut,
 * dropped or replaced. The other functions write numbers, prices and day numbers as text and
 * decide from a number format whether a value is a date.
 */
#include "workbook/cell_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "text/cp437.h"
#include "text/utf8.h"

namespace ventax::workbook {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character of an escape _xHHHH_ at the start of `text`, or nothing.
std::optional<char32_t> escape_at(std::string_view text) {
  // Exactly seven bytes: "_x", four hex digits of either case, then '_'; anything else, such as
  // _x5F_, is no escape and its bytes are read as plain text.
  if (text.size() < 7 || !text.starts_with("_x") || text[6] != '_') return std::nullopt;
  char32_t value = 0;
  for (std::size_t i = 2; i < 6; ++i) {
    const int digit = hex_value(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

class Builder {
 public:
  Builder(CellText& out, std::size_t kept) : out_(out), kept_(kept) {}

  // A CR writes the line break at once and is remembered, so an LF right after it adds nothing: CR
  // LF, a lone CR and a lone LF each give one LF.
  void add(char32_t c) {
    if (c == '\r') {
      after_cr_ = true;
      put('\n');
      return;
    }
    const bool was_cr = after_cr_;
    after_cr_ = false;
    if (c == '\n') {
      if (!was_cr) put('\n');
    } else if (c == '\t') {
      put(' ');
    } else if (c < 32 || c == 127) {
      out_.control_character = true;
    } else if (c < 128) {
      put(static_cast<char>(c));
    } else if (const std::optional<std::uint8_t> byte =
                   text::unicode_to_cp437(c, text::Cp437Bytes::text)) {
      put(static_cast<char>(*byte));
    } else {
      // The count is read before it is incremented, so first_replaced is set only for the first
      // character without a code page 437 form.
      if (out_.replaced++ == 0) out_.first_replaced = c;
      put('?');
    }
  }

 private:
  void put(char c) {
    // kept limits the output's bytes, and each put adds one byte, so it limits characters too;
    // once full, every further put only sets overlong.
    if (out_.text.size() >= kept_) {
      out_.overlong = true;
      return;
    }
    out_.text += c;
  }
  CellText& out_;
  std::size_t kept_;
  bool after_cr_ = false;
};

}  // namespace

CellText catalog_text(std::string_view utf8, std::size_t kept) {
  CellText out;
  Builder builder(out, kept);
  while (!utf8.empty()) {
    // An escape is tried before decoding, and its character takes the same path as any other, so
    // _x000D_ becomes a line break.
    if (const std::optional<char32_t> escaped = escape_at(utf8)) {
      builder.add(*escaped);
      utf8.remove_prefix(7);
      continue;
    }
    const std::optional<text::Utf8Character> c = text::decode_utf8(utf8);
    builder.add(c ? c->character : U'\uFFFD');
    utf8.remove_prefix(c ? c->length : 1);
  }
  return out;
}

std::string shown_number(double value) {
  if (!std::isfinite(value)) return "#NUM!";
  std::array<char, 64> buffer{};
  const double size = std::fabs(value);
  // Zero and magnitudes from 1e-9 up to 1e15 get 15 significant digits and the others 14, which %G
  // writes with an exponent: 1e20 gives "1E+20".
  const char* form = (size != 0 && (size >= 1e15 || size < 1e-9)) ? "%.14G" : "%.15G";
  std::snprintf(buffer.data(), buffer.size(), form, value);
  std::string out(buffer.data());
  // %G writes E+20 as E+20 and E-05 as E-05: spreadsheets write the same.
  return out;
}

std::string price_text(double value, std::size_t decimals, bool grouped) {
  std::array<char, 400> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*f",
                static_cast<int>(std::min<std::size_t>(decimals, 30)), value);
  std::string plain = buffer.data();
  if (!grouped) return plain;
  const std::size_t digits_start = plain.starts_with('-') ? 1 : 0;
  const std::size_t point = std::min(plain.find('.'), plain.size());
  // Commas go in from the point leftwards every three digits, never before the sign: -1249.95
  // gives -1,249.95, and 1234567 with no decimals (no point, so the end of the text) gives
  // 1,234,567.
  for (std::size_t at = point; at > digits_start + 3; at -= 3) plain.insert(at - 3, 1, ',');
  return plain;
}

std::optional<std::string> shown_date(double serial, bool from_1904) {
  if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
  auto days = static_cast<std::int64_t>(std::floor(serial));
  // A time that rounds up to 86400 seconds moves to midnight of the next day, so serial 0.9999999
  // shows the date of day 1 with no time.
  auto seconds = static_cast<std::int64_t>(std::llround((serial - std::floor(serial)) * 86400));
  if (seconds == 86400) {
    ++days;
    seconds = 0;
  }
  // Day numbers count from 1899-12-30 (the 1900 system, taking its phantom 1900-02-29 as the
  // spreadsheets after the first one do) or from 1904-01-01; as days since 1970-01-01:
  const std::int64_t z = days + (from_1904 ? -24107 : -25569) + 719468;
  // Civil date from a day count (proleptic Gregorian).
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  // Example: serial 25569 in the 1900 system gives z = 719468, doe 135080, yoe 369, doy 306, mp
  // 10, hence 1970-01-01; years count from March, so January and February add one.
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  std::array<char, 160> buffer{};
  // Seconds split into hours, minutes and seconds, so half a day gives 12:00:00; a whole day gives
  // the date alone.
  if (seconds == 0) {
    std::snprintf(buffer.data(), buffer.size(), "%04lld-%02lld-%02lld",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day));
  } else {
    std::snprintf(buffer.data(), buffer.size(), "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  }
  return std::string(buffer.data());
}

bool is_date_format(int id, std::string_view code) {
  // Built-in ids count as dates whatever the code says. In a code, quoted and bracketed parts are
  // skipped and \, _ and * each skip the byte after them: 0.00"days" and #,##0_);[Red](#,##0) give
  // false, [h]:mm gives true through its m.
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  bool quoted = false;
  bool bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (std::string_view("dmyhsDMYHS").find(c) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace ventax::workbook
