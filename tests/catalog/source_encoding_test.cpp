// Reading a catalog source as UTF-8: the byte-by-byte decoder that decides, and the translation
// of a UTF-8 source into the code page 437 bytes a catalog stores.
#include "catalog/source_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/trickle_input.h"

namespace ventax::catalog {
namespace {

// What the decoder makes of a text: "U+XXXX" per character, "!" where the text stops being
// UTF-8 (the rest is not fed), "..." when it ends inside a character.
std::string decoded(const std::string& bytes) {
  Utf8Decoder decoder;
  std::string out;
  for (char b : bytes) {
    const Utf8Decoder::Step step = decoder.feed(static_cast<std::uint8_t>(b));
    if (step.kind == Utf8Decoder::Kind::invalid) return out + "!";
    if (step.kind == Utf8Decoder::Kind::character) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(step.character));
      out += name;
    }
  }
  return decoder.inside_character() ? out + "..." : out;
}

TEST(Utf8Decoder, TakesWellFormedCharactersAndStopsAtAnythingElse) {
  struct Case {
    std::string bytes, result;
  };
  const Case cases[] = {
      {"a\t", "U+0061 U+0009 "},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "U+00E9 U+20AC U+1F600 "},
      {"\xEF\xBB\xBF", "U+FEFF "},
      {"\x82", "!"},      // code page 437 e acute: a lone continuation byte
      {"\xC4\xC4", "!"},  // two box-drawing bytes
      {"\xC3"
       "a",
       "!"},                                // a character cut short by ASCII
      {"\xC0\xAF", "!"},                    // overlong
      {"\xE0\x80\xAF", "!"},                // overlong
      {"\xED\xA0\x80", "!"},                // surrogate
      {"\xF4\x90\x80\x80", "!"},            // past U+10FFFF
      {"\xF5\x80\x80\x80", "!"},            // no lead byte
      {"ok\xE2\x82", "U+006F U+006B ..."},  // the text ends inside a character
  };
  for (const Case& c : cases) EXPECT_EQ(decoded(c.bytes), c.result) << c.result;
}

TEST(StoredByte, CodePageLettersStayAndTheRestBecomesAQuestionMark) {
  struct Case {
    char32_t character;
    std::uint8_t byte;
    bool replaced;
  };
  const Case cases[] = {
      {U'A', 'A', false},       {U'\t', '\t', false},       {U'\u00E9', 0x82, false},
      {U'\u2550', 0xCD, false}, {U'\u03B2', 0xE1, false},  // the look-alike Greek beta
      {U'\u20AC', '?', true},   {U'\u263A', '?', true},    // the smiley is byte 1: a control byte
      {U'\u2302', '?', true},   {U'\U0001F600', '?', true},
  };
  for (const Case& c : cases) {
    const StoredByte stored = stored_byte(c.character);
    EXPECT_EQ(stored.byte, c.byte) << static_cast<unsigned>(c.character);
    EXPECT_EQ(stored.replaced, c.replaced) << static_cast<unsigned>(c.character);
  }
}

// The translation through a source that hands out a few bytes at a time, so that characters
// are split across reads, and through reads of one byte.
TEST(Utf8ToCp437Source, TranslatesWhateverTheReadSizes) {
  struct Case {
    std::string utf8, cp437;
    std::uint64_t replaced;  // characters without a code page 437 byte
    std::uint64_t invalid;   // sequences that are no UTF-8, each one '?'
  };
  const Case cases[] = {
      {"", "", 0, 0},
      {"\xEF\xBB\xBF", "", 0, 0},
      {"\xEF\xBB\xBF"
       "Cr\xC3\xA8me | pw\r\n",
       "Cr\x8Ame | pw\r\n", 0, 0},
      // A byte-order mark inside the text (texts joined end to end) is left out: a '?' there
      // would push the '~' after it off its line's start.
      {"a\r\n\xEF\xBB\xBF~b", "a\r\n~b", 0, 0},
      {"\xE2\x82\xAC 5 \xE2\x94\x82\xF0\x9F\x98\x80\r\n", "? 5 \xB3?\r\n", 2, 0},
      {"ab\xC3", "ab?", 0, 1},  // cut short at the end
      // No UTF-8 (never given to it by the compress command): one '?' per sequence, and a byte
      // that cuts a character short is kept.
      {"\xFF"
       "b",
       "?b", 0, 1},
      {"\xC0\x80|\xED\xA0\x80|\xF4\x90\x80\x80|\xA9\xA9", "?|?|?|?", 0, 4},
      {"\xC3"
       "b\xE2\x82\xC3\xA9",
       "?b?\x82", 0, 2},
  };
  for (const Case& c : cases) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(c.utf8.data()), c.utf8.size());
    for (std::size_t read_size : {1, 64}) {
      testing::TrickleInput chunked(bytes, testing::TrickleInput::varying);
      Utf8ToCp437Source source(chunked);
      std::string out;
      std::vector<std::uint8_t> buffer(read_size);
      while (std::size_t count = source.read(buffer))
        out.append(buffer.begin(), buffer.begin() + count);
      EXPECT_EQ(out, c.cp437) << c.utf8 << " read by " << read_size;
      EXPECT_EQ(source.replaced(), c.replaced) << c.utf8;
      EXPECT_EQ(source.invalid(), c.invalid) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace ventax::catalog
