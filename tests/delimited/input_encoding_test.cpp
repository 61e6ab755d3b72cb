#include "delimited/input_encoding.h"

#include <gtest/gtest.h>

#include "support/trickle_input.h"
#include "text/cp437.h"

namespace ventax::delimited {
namespace {

TEST(ExamineInput, TranslatesOnlyValidUtf8WithCharactersOutsideAscii) {
  struct Case {
    const char* name;
    std::string input;
    std::size_t bom_length;
    bool utf8;
    std::uint64_t replaced;
  };
  const std::string long_ascii(70000, 'a');  // longer than one chunk of the first pass
  const Case cases[] = {
      {"ASCII", "1234,\"Lamp\"\r\n", 0, false, 0},
      {"UTF-8 letters of the code page",
       "Caf\xC3\xA9,\xC3\x9C"
       "ber\n",
       0, true, 0},
      {"UTF-8 characters without a code page byte are counted",
       "5 \xE2\x82\xAC,\xE2\x80\xA2,\xF0\x9F\x98\x80,\xC2\x85\n", 0, true, 4},
      {"a byte-order mark before ASCII",
       "\xEF\xBB\xBF"
       "abc",
       3, false, 0},
      {"a byte-order mark before UTF-8",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9",
       3, true, 0},
      {"code page 437", "Caf\x82 cr\x8Ame", 0, false, 0},
      {"a sequence cut off by the end", "ok\xC3", 0, false, 0},
      {"an overlong form", "a\xC0\x80", 0, false, 0},
      {"an overlong three-byte form", "a\xE0\x80\xAF", 0, false, 0},
      {"a surrogate", "a\xED\xA0\x80", 0, false, 0},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80", 0, false, 0},
      {"a stray continuation byte", "Caf\xC3\xA9\xA9", 0, false, 0},
      {"a bad byte after the first chunk", "\xC3\xA9" + long_ascii + "\xFF", 0, false, 0},
      {"a character across the chunks", long_ascii.substr(1) + "\xE2\x94\x80!", 0, true, 0},
  };
  for (const Case& c : cases) {
    for (std::size_t most_per_read : {std::size_t{1 << 20}, std::size_t{1}, std::size_t{2}}) {
      testing::TrickleInput input(c.input, most_per_read);
      InputEncoding got = examine_input(input);
      EXPECT_EQ(got.bom_length, c.bom_length) << c.name;
      EXPECT_EQ(got.utf8, c.utf8) << c.name;
      EXPECT_EQ(got.replaced, c.replaced) << c.name;
    }
  }
}

TEST(Cp437KeptByte, GivesEveryByteFrom128BackAndNoControlPictures) {
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(cp437_kept_byte(text::cp437_to_unicode(static_cast<std::uint8_t>(byte))), byte)
        << byte;
  }
  EXPECT_EQ(cp437_kept_byte(U'\u00DF'), 0xE1);  // sharp s
  EXPECT_EQ(cp437_kept_byte(U'\u03B2'), 0xE1);  // Greek beta, drawn the same
  EXPECT_FALSE(cp437_kept_byte(U'\u2022'));     // bullet: byte 7 in the code page
  EXPECT_FALSE(cp437_kept_byte(U'\u263A'));     // smiley: byte 1
  EXPECT_FALSE(cp437_kept_byte(U'\u2302'));     // house: byte 127
  EXPECT_FALSE(cp437_kept_byte(U'\u20AC'));
  EXPECT_FALSE(cp437_kept_byte(U'A'));
}

}  // namespace
}  // namespace ventax::delimited
