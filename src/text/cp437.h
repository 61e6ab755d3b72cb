// Code page 437, the character set of the screen cells, and how its 256 bytes are shown on a
// terminal: as Unicode glyphs in a UTF-8 locale, or as line-drawing (ACS) and ASCII look-alikes
// where the terminal has no Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventax::text {

// The glyph of a byte: 0 is shown as a blank; 1-31 and 127 are the pictures of the PC screen
// (smiley, card suits, arrows, house), 32-126 are ASCII, 128-255 letters, box drawing, shades
// and symbols.
char32_t cp437_to_unicode(std::uint8_t byte);

// The byte whose glyph is the given character, or nothing when code page 437 has none.
// 32-126 map to themselves; a blank never comes back as 0.
std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

// The byte 128 to 255 that stands for a character beyond ASCII in stored text, or nothing when
// the code page has none. Characters the code page draws with a control byte (the smiley, the
// bullet, the house...) have none here: text clean-up would end a text at them.
std::optional<std::uint8_t> cp437_text_byte(char32_t character);

// Turns UTF-8 text into code page 437 bytes (convenient for writing "═════[ Title ]═════" or
// "░▒▓█" in source). A character the code page lacks, or a malformed sequence, becomes '?'.
std::string to_cp437(std::string_view utf8);

// Appends one character to a UTF-8 text.
void append_utf8(std::string& out, char32_t character);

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
