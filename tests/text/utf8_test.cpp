/*
 * Checks decode_utf8, which reads the one character at the start of a byte string and gives its
 * code point and length, or nothing. It is tested on hand-picked sequences and against append_utf8
 * across the code space, and utf8_sequence_length and is_utf8 are checked alongside.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace ventax::text {
namespace {

TEST(DecodeUtf8, TakesWellFormedCharactersAndRefusesTheRest) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<char32_t> character;  // nothing: refused
    // Compared only when a character is expected; the refused cases give 0, which is never looked
    // at.
    std::size_t length;
  };
  // The refused cases are the forms UTF-8 rules out: overlong encodings, surrogates U+D800 to
  // U+DFFF, values past U+10FFFF, leads from 0xF8 up, stray continuation bytes and sequences cut
  // short or broken by ASCII.
  const Case cases[] = {
      {"ASCII", "A", U'A', 1},
      {"NUL", std::string(1, '\0'), U'\0', 1},
      {"only the first character counts", "ab", U'a', 1},
      {"two bytes, smallest", "\xC2\x80", U'\u0080', 2},
      {"two bytes", "\xC3\xA9!", U'\u00E9', 2},
      {"three bytes, smallest", "\xE0\xA0\x80", U'\u0800', 3},
      {"three bytes", "\xE2\x95\x90", U'\u2550', 3},
      {"last before the surrogates", "\xED\x9F\xBF", U'\uD7FF', 3},
      {"first after the surrogates", "\xEE\x80\x80", U'\uE000', 3},
      {"four bytes, smallest", "\xF0\x90\x80\x80", U'\U00010000', 4},
      {"four bytes, largest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"empty", "", std::nullopt, 0},
      {"overlong two bytes", "\xC0\x80", std::nullopt, 0},
      {"overlong two bytes for 'A'", "\xC1\x81", std::nullopt, 0},
      {"overlong three bytes", "\xE0\x80\xAF", std::nullopt, 0},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", std::nullopt, 0},
      {"first surrogate", "\xED\xA0\x80", std::nullopt, 0},
      {"last surrogate", "\xED\xBF\xBF", std::nullopt, 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 0},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt, 0},
      {"0xFF", "\xFF", std::nullopt, 0},
      {"lone continuation byte", "\x80", std::nullopt, 0},
      {"truncated two bytes", "\xC3", std::nullopt, 0},
      {"truncated three bytes", "\xE2\x95", std::nullopt, 0},
      {"truncated four bytes", "\xF0\x9F\x98", std::nullopt, 0},
      {"continuation replaced by ASCII",
       "\xE2\x95"
       "A",
       std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::optional<Utf8Character> got = decode_utf8(c.bytes);
    ASSERT_EQ(got.has_value(), c.character.has_value()) << c.name;
    if (got) {
      EXPECT_EQ(got->character, *c.character) << c.name;
      EXPECT_EQ(got->length, c.length) << c.name;
    }
  }
}

TEST(DecodeUtf8, AgreesWithTheEncoderAndTheLeadByteLength) {
  // Every code point up to 0x11000 is tried, then only every 63rd one, which keeps the run short.
  // Surrogates are skipped because they have no valid encoding to round-trip.
  for (char32_t c = 0; c <= 0x10FFFF; c += (c < 0x11000 ? 1 : 0x3F)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes;
    append_utf8(bytes, c);
    std::optional<Utf8Character> got = decode_utf8(bytes);
    ASSERT_TRUE(got) << std::hex << static_cast<std::uint32_t>(c);
    EXPECT_EQ(got->character, c) << std::hex << static_cast<std::uint32_t>(c);
    ASSERT_EQ(got->length, bytes.size()) << std::hex << static_cast<std::uint32_t>(c);
    // utf8_sequence_length is only asked about lead bytes of multi-byte sequences here. The loop
    // below shows that continuation bytes, the overlong leads 0xC0 and 0xC1 and leads from 0xF5 up
    // all give 0.
    if (c >= 0x80) {
      EXPECT_EQ(utf8_sequence_length(static_cast<std::uint8_t>(bytes[0])), bytes.size())
          << std::hex << static_cast<std::uint32_t>(c);
    }
  }
  for (int lead : {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF}) {
    EXPECT_EQ(utf8_sequence_length(static_cast<std::uint8_t>(lead)), 0u) << lead;
  }
}

// One bad sequence anywhere fails the whole text, including a lead byte cut off at the end; the
// empty text passes.
TEST(IsUtf8, WholeTextMustBeWellFormed) {
  EXPECT_TRUE(is_utf8(""));
  EXPECT_TRUE(is_utf8("plain"));
  EXPECT_TRUE(is_utf8("Caf\xC3\xA9 \xE2\x95\x90 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(is_utf8("Caf\x82"));         // code page 437
  EXPECT_FALSE(is_utf8("ok\xC3"));          // cut off at the end
  EXPECT_FALSE(is_utf8("a\xED\xA0\x80z"));  // surrogate in the middle
}

}  // namespace
}  // namespace ventax::text
