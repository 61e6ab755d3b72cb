/*
 * Checks the mapping between code page 437 bytes and Unicode: each byte from 1 to 255 has its own
 * glyph that maps back to it, byte 0 shows as a blank, and whole strings convert both ways. Two
 * translation rules are compared. Under glyphs, the pictures drawn for control bytes map back to
 * those bytes, while a tab or DEL becomes '?'; under text it is the reverse. The last test checks
 * the fallback without Unicode: a printable ASCII look-alike for each byte, in a line-drawing form
 * and a plain one.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

namespace ventax::text {
namespace {

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
  // Starts at 1 because byte 0 shows as a space, and the space is byte 32, which this loop already
  // round-trips, so 0 cannot come back as itself.
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(unicode_to_cp437(glyph), byte) << "byte " << byte;
  }
  EXPECT_EQ(cp437_to_unicode(0), U' ');
}

TEST(Cp437, GlyphsOfTheScreens) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {219, U'\u2588'}, {201, U'\u2554'},
      {187, U'\u2557'}, {200, U'\u255A'}, {188, U'\u255D'}, {205, U'\u2550'}, {186, U'\u2551'},
      {26, U'\u2192'},  {27, U'\u2190'},  {217, U'\u2518'}, {156, U'\u00A3'}, {130, U'\u00E9'},
      {1, U'\u263A'},   {127, U'\u2302'}, {255, U'\u00A0'}, {'A', U'A'},
  };
  for (const Case& c : cases) EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, TextsConvertBothWays) {
  EXPECT_EQ(to_cp437("═════[ Title ]═"), "\xCD\xCD\xCD\xCD\xCD[ Title ]\xCD");
  EXPECT_EQ(to_cp437("░▒▓█"), "\xB0\xB1\xB2\xDB");
  EXPECT_EQ(to_cp437("price €5 \xff!"), "price ?5 ?!");  // no euro; a stray byte
  EXPECT_EQ(to_utf8("\xC9\xCD\xBB ok\x9C"), "╔═╗ ok£");
  // A NUL byte is shown as a blank, as cell 0 is in the first test.
  EXPECT_EQ(to_utf8(std::string("a\0b", 3)), "a b");
}

TEST(Cp437, TranslationIntoTheCodePageUnderEachRule) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string glyphs;  // to_cp437(utf8, Cp437Bytes::glyphs)
    std::string text;    // to_cp437(utf8, Cp437Bytes::text)
  };
  // Each bad byte gives its own '?': the overlong C0 AF gives two, the surrogate ED A0 80 three,
  // F4 90 80 80 (past U+10FFFF) four, and the cut-off E2 95 two, after the valid "ok".
  const Case cases[] = {
      {"ASCII", "Lamp 12", "Lamp 12", "Lamp 12"},
      {"control characters", "a\tb\x7F", "a?b?", "a\tb\x7F"},
      {"letters and box drawing", "Caf\xC3\xA9 \xE2\x95\x90", "Caf\x82 \xCD", "Caf\x82 \xCD"},
      {"pictures of control bytes", "\xE2\x98\xBA\xE2\x80\xA2\xE2\x8C\x82", "\x01\x07\x7F", "???"},
      {"Greek look-alike", "\xCE\xB2", "\xE1", "\xE1"},
      {"no code page form", "\xE2\x82\xAC\xF0\x9F\x98\x80", "??", "??"},
      {"overlong slash", "a\xC0\xAF", "a??", "a??"},
      {"surrogate", "\xED\xA0\x80", "???", "???"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "????", "????"},
      {"cut off at the end", "ok\xE2\x95", "ok??", "ok??"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_cp437(c.utf8, Cp437Bytes::glyphs), c.glyphs) << c.name;
    EXPECT_EQ(to_cp437(c.utf8, Cp437Bytes::text), c.text) << c.name;
  }
}

TEST(Cp437, EveryTextRuleByteComesBackFromItsGlyph) {
  // The text rule still keeps every byte from 128 up, so each must come back from its glyph, both
  // as a single code point and after a trip through UTF-8.
  for (int byte = 128; byte < 256; ++byte) {
    char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(unicode_to_cp437(glyph, Cp437Bytes::text), byte) << byte;
    std::string utf8;
    append_utf8(utf8, glyph);
    EXPECT_EQ(to_cp437(utf8, Cp437Bytes::text), std::string(1, static_cast<char>(byte))) << byte;
  }
  // Returns one byte directly. By default the picture ☺ goes to byte 1 and ß to E1, the beta
  // look-alike; the text rule refuses the picture, and U+10FFFF has no form at all.
  EXPECT_EQ(cp437_or_question(U'\u00DF'), '\xE1');
  EXPECT_EQ(cp437_or_question(U'\u263A'), '\x01');
  EXPECT_EQ(cp437_or_question(U'\u263A', Cp437Bytes::text), '?');
  EXPECT_EQ(cp437_or_question(U'\U0010FFFF'), '?');
}

TEST(Cp437, WithoutUnicodeEveryByteHasAPrintableLookAlike) {
  for (int byte = 0; byte < 256; ++byte) {
    AsciiGlyph g = cp437_to_ascii(static_cast<std::uint8_t>(byte));
    // Both forms must be printable ASCII, 32 to 126, and printable ASCII bytes must stand for
    // themselves.
    EXPECT_TRUE(g.character >= 32 && g.character < 127) << byte;
    EXPECT_TRUE(g.plain >= 32 && g.plain < 127) << byte;
    // A byte's two forms differ only for line drawing. There, character is the letter that draws
    // it in the DEC special graphics set (201 'l' a corner, 205 'q' a horizontal line), and plain
    // is the ASCII approximation ('+', '-').
    if (!g.line_drawing) {
      EXPECT_EQ(g.plain, g.character) << byte;
    }
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(g.character, byte);
    }
  }
  struct Case {
    std::uint8_t byte;
    char character;
    bool line_drawing;
    char plain;
  };
  const Case cases[] = {
      {201, 'l', true, '+'},  {187, 'k', true, '+'}, {205, 'q', true, '-'}, {186, 'x', true, '|'},
      {176, 'a', true, '#'},  {219, '0', true, '#'}, {26, '+', true, '>'},  {27, ',', true, '<'},
      {130, 'e', false, 'e'}, {0, ' ', false, ' '},
  };
  for (const Case& c : cases) {
    AsciiGlyph g = cp437_to_ascii(c.byte);
    EXPECT_EQ(g.character, c.character) << int(c.byte);
    EXPECT_EQ(g.line_drawing, c.line_drawing) << int(c.byte);
    EXPECT_EQ(g.plain, c.plain) << int(c.byte);
  }
}

}  // namespace
}  // namespace ventax::text
