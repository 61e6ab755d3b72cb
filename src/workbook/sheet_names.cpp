/*
 * Hands out sheet names that spreadsheets accept and that differ from every name handed out
 * before, ignoring the case of A to Z. take cleans the wanted UTF-8 name character by character
 * and records its folded form, which taken checks against.
 */
#include "workbook/sheet_names.h"

#include <algorithm>

#include "text/utf8.h"

namespace ventax::workbook {

namespace {

bool refused_character(char32_t c) {
  return c < 32 || c == 127 || c == '[' || c == ']' || c == ':' || c == '*' || c == '?' ||
         c == '/' || c == '\\';
}

// The characters of a UTF-8 text; a byte that starts no character stands for U+FFFD.
std::vector<char32_t> characters(std::string_view utf8) {
  std::vector<char32_t> out;
  while (!utf8.empty()) {
    const std::optional<text::Utf8Character> c = text::decode_utf8(utf8);
    out.push_back(c ? c->character : U'\uFFFD');
    utf8.remove_prefix(c ? c->length : 1);
  }
  return out;
}

std::string joined(const std::vector<char32_t>& chars, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count && i < chars.size(); ++i) text::append_utf8(out, chars[i]);
  return out;
}

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool SheetNames::taken(std::string_view name) const {
  return std::ranges::find(folded_, folded(name)) != folded_.end();
}

std::string SheetNames::take(std::string_view wanted) {
  std::vector<char32_t> chars = characters(wanted);
  for (char32_t& c : chars)
    if (refused_character(c)) c = '_';
  // The leading apostrophe is replaced before the cut and the trailing one after it, so an
  // apostrophe that the cut leaves at position 31 is caught too.
  if (!chars.empty() && chars.front() == '\'') chars.front() = '_';
  if (chars.size() > sheet_name_length) chars.resize(sheet_name_length);
  if (!chars.empty() && chars.back() == '\'') chars.back() = '_';
  if (chars.empty()) chars = {'S', 'h', 'e', 'e', 't'};
  std::string name = joined(chars, chars.size());
  for (int n = 2; taken(name); ++n) {
    const std::string suffix = " (" + std::to_string(n) + ")";
    // The cut counts characters, not bytes: a 31-character name already taken becomes its first 27
    // characters plus " (2)", then " (3)" if that is taken too.
    name = joined(chars, sheet_name_length - suffix.size()) + suffix;
  }
  folded_.push_back(folded(name));
  return name;
}

}  // namespace ventax::workbook
