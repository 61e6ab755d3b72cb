/*
 * Converts UTF-8 input into stored code page 437 bytes one input character at a time, optionally
 * recording each character that did not become its own byte with its kind, column and value.
 * code_point, shown_character and replacement_message turn such a record into report text.
 */
#include "text/stored_text.h"

#include "text/compose.h"
#include "text/cp437.h"
#include "text/look_alike.h"
#include "text/utf8.h"

namespace ventax::text {

std::string stored_text(std::string_view utf8, std::vector<Replacement>* replacements) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t column = 0;
  const auto replaced = [&](Replacement::Kind kind, char32_t character) {
    if (replacements != nullptr) replacements->push_back({kind, column, character});
  };
  while (!utf8.empty()) {
    // column counts input characters: a malformed byte counts one and a composed pair two, so "e",
    // U+0301, "x" puts the x at column 3.
    ++column;
    const auto lead = static_cast<unsigned char>(utf8.front());
    const std::optional<Utf8Character> decoded = decode_utf8(utf8);
    if (!decoded) {
      // The record holds the lead byte itself, and only that byte is skipped, so the next byte is
      // read as a fresh start.
      replaced(Replacement::Kind::not_utf8, lead);
      out += '?';
      utf8.remove_prefix(1);
      continue;
    }
    utf8.remove_prefix(decoded->length);
    char32_t character = canonical_single(decoded->character);
    // Only a base that is ASCII after canonical_single is tried against the character after it.
    if (character < 0x80) {
      // A letter and the accent after it are one character.
      if (const std::optional<Utf8Character> next = decode_utf8(utf8)) {
        if (const std::optional<char32_t> composed = compose_pair(character, next->character)) {
          utf8.remove_prefix(next->length);
          character = *composed;
          ++column;
        }
      }
    }
    // ASCII passes through, control characters included; Cp437Bytes::text limits every other
    // character to bytes 128-255.
    if (character < 0x80) {
      out += static_cast<char>(character);
    } else if (const std::optional<std::uint8_t> byte =
                   unicode_to_cp437(character, Cp437Bytes::text)) {
      out += static_cast<char>(*byte);
    } else if (const std::string_view plain = look_alike(character); !plain.empty()) {
      replaced(Replacement::Kind::look_alike, character);
      out += plain;
    } else {
      replaced(Replacement::Kind::no_form, character);
      out += '?';
    }
  }
  return out;
}

std::string code_point(char32_t character) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string hex;
  // Digits are prepended from the lowest nibble until the value is used up and at least four
  // exist: 0xE9 gives "00E9", 0x1F600 "1F600", 0 "0000".
  for (; character != 0 || hex.size() < 4; character >>= 4)
    hex.insert(hex.begin(), digits[character & 0xF]);
  return "U+" + hex;
}

std::string shown_character(const Replacement& replacement) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const char32_t character = replacement.character;
  if (replacement.kind == Replacement::Kind::not_utf8) {
    return std::string("byte 0x") + digits[(character >> 4) & 0xF] + digits[character & 0xF];
  }
  std::string shown = code_point(character);
  // Control characters, C1 ones, the marks that draw on the character before them, blanks of
  // other widths and the marks that steer the writing direction are shown by their number alone.
  const bool printable = character >= 0xA0 && !(character >= 0x0300 && character <= 0x036F) &&
                         !(character >= 0x2000 && character <= 0x200F) &&
                         !(character >= 0x2028 && character <= 0x202F) &&
                         !(character >= 0x205F && character <= 0x206F);
  if (printable) {
    shown += " '";
    append_utf8(shown, character);
    shown += '\'';
  }
  return shown;
}

}  // namespace ventax::text

namespace ventax::text {

std::string replacement_message(const Replacement& replacement) {
  if (replacement.kind == Replacement::Kind::not_utf8)
    return shown_character(replacement) + " is no UTF-8, read as '?'";
  const std::string_view plain =
      replacement.kind == Replacement::Kind::look_alike ? look_alike(replacement.character) : "?";
  return shown_character(replacement) + " has no code page 437 form, read as '" +
         std::string(plain) + "'";
}

}  // namespace ventax::text
