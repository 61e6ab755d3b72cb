// UTF-8 as people's terminals, arguments, file names and today's spreadsheets use it. This is
// the program's one decoder: every translation between UTF-8 and code page 437 goes through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventax::text {

// The character encoded at the start of `text` and the number of bytes it takes, or nothing
// when the bytes there are not a well-formed UTF-8 character (overlong forms, surrogates and
// values past U+10FFFF included) or the text ends inside one.
struct Utf8Character {
  char32_t character;
  std::size_t length;
};
std::optional<Utf8Character> decode_utf8(std::string_view text);

// The length of the sequence that a lead byte 128 to 255 starts (2 to 4), or 0 when the byte
// can't start a well-formed one. Lets a reader that takes its input in chunks know how many
// bytes it needs before it decodes.
inline std::size_t utf8_sequence_length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// True when the whole text is well-formed UTF-8 (an empty or ASCII text is).
bool is_utf8(std::string_view text);

// Appends one character (at most U+10FFFF) to a UTF-8 text.
void append_utf8(std::string& out, char32_t character);

}  // namespace ventax::text
