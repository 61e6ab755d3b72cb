/*
 * ASCII-only string helpers for names and numbers: case-insensitive comparison, splitting a path
 * at its last '/', trimming and cleaning text, extensions and leading integers. The extension
 * helpers look only at the part after the last slash.
 */
#include "text/text.h"

#include <algorithm>
#include <climits>

namespace ventax::text {

namespace {

unsigned char fold(char c) { return static_cast<unsigned char>(to_lower_ascii(c)); }

std::size_t last_component_start(std::string_view name) {
  std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

PathParts split_path(std::string_view path) {
  const std::size_t start = last_component_start(path);
  // The directory part keeps its trailing slash: "a/b/c.txt" gives "a/b/" and "c.txt"; without a
  // slash it is empty.
  return {std::string(path.substr(0, start)), std::string(path.substr(start))};
}

void trim_blanks(std::string& text, int mode) {
  if (mode & trim_trailing) {
    std::size_t end = text.find_last_not_of(blank);
    text.erase(end == std::string::npos ? 0 : end + 1);
  }
  if (mode & trim_leading) {
    std::size_t start = text.find_first_not_of(blank);
    text.erase(0, start == std::string::npos ? text.size() : start);
  }
}

void clean_text(std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // Line and page breaks become blanks, and the first other control byte or DEL cuts the text
    // there: "a\r\nb\x01c" becomes "a  b".
    if (byte == '\r' || byte == '\n' || byte == '\f') {
      text[i] = blank;
    } else if (byte < 32 || byte == 127) {
      text.erase(i);
      break;
    }
  }
  trim_blanks(text, trim_both);
}

int compare_ignore_case(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Folding to unsigned char orders bytes 128-255 after ASCII.
    unsigned char x = fold(a[i]);
    unsigned char y = fold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compare_ignore_case(a, b) == 0;
}

void strip_extension(std::string& name) {
  // The first dot of the last component starts the extension, so "x.tar.gz" loses ".tar.gz" and
  // dots in directory names are ignored.
  std::size_t dot = name.find('.', last_component_start(name));
  if (dot != std::string::npos) name.erase(dot);
}

std::string get_extension(std::string_view name) {
  std::size_t dot = name.find('.', last_component_start(name));
  if (dot == std::string_view::npos) return {};
  // At most three characters: "a.jpeg" gives "jpe", "x.tar.gz" gives "tar".
  return std::string(name.substr(dot + 1, 3));
}

int leading_integer(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  bool any_digit = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any_digit = true;
    // Past INT_MAX further digits are ignored, so the long long cannot overflow and the clamp
    // gives INT_MAX or INT_MIN: "-99999999999" gives INT_MIN.
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
  }
  if (!any_digit) return 0;
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int number_or_none(std::string_view text) {
  int value = leading_integer(text);
  // 0 counts as none, so "0", "" and "abc" all give -1.
  return value == 0 ? -1 : value;
}

}  // namespace ventax::text
