// Code page 437, the character set of the screen cells, and how its 256 bytes are shown on a
// terminal: as Unicode glyphs in a UTF-8 locale, or as line-drawing (ACS) and ASCII look-alikes
// where the terminal has no Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace ventax::text {

// The glyph of a byte: 0 is shown as a blank; 1-31 and 127 are the pictures of the PC screen
// (smiley, card suits, arrows, house), 32-126 are ASCII, 128-255 letters, box drawing, shades
// and symbols.
char32_t cp437_to_unicode(std::uint8_t byte);

// Which bytes a character may become on its way into code page 437:
// - `glyphs`: the byte that shows it, the pictures of bytes 1-31 and 127 included (a smiley
//   becomes byte 1); ASCII control characters have no form;
// - `text`: ASCII stays itself, control characters included; any other character becomes only
//   a byte from 128 to 255, since a picture byte inside stored text would end the text there.
enum class Cp437Bytes { glyphs, text };

// The byte of a character, or nothing when code page 437 has none under the given rule.
// With `glyphs`, 32-126 map to themselves, 0 to 0, and a blank never comes back as 0.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character,
                                             Cp437Bytes bytes = Cp437Bytes::glyphs);

// The byte of a character, or '?' when code page 437 has none: how every translation into the
// code page stands in for what it can't show or store.
char cp437_or_question(char32_t character, Cp437Bytes bytes = Cp437Bytes::glyphs);

// Turns UTF-8 text into code page 437 bytes (convenient for writing "═════[ Title ]═════" or
// "░▒▓█" in source), each character through cp437_or_question. A byte that starts no
// well-formed character becomes '?', and the translation goes on at the next byte.
std::string to_cp437(std::string_view utf8, Cp437Bytes bytes = Cp437Bytes::glyphs);

// Turns code page 437 bytes into UTF-8 (screen dumps, test messages). Byte 0 becomes a blank.
std::string to_utf8(std::string_view cp437);

// How a byte looks without Unicode: either a VT100 line-drawing character (the letter of the
// terminal's alternate character set, e.g. 'l' for an upper-left corner, 'a' for a shade,
// '0' for a block) or a plain printable ASCII character; `plain` is a printable ASCII
// stand-in in both cases ('+' for a corner, '#' for a shade).
struct AsciiGlyph {
  char character;
  bool line_drawing;
  char plain;
};
AsciiGlyph cp437_to_ascii(std::uint8_t byte);

}  // namespace ventax::text
