/*
 * Tests the decoding source, which turns input bytes into code page 437 bytes. With no charset
 * asked it reads UTF-8 first. At the first byte that cannot be UTF-8 it asks its reader to rewind
 * and read everything again as the fallback charset, code page 437 unless another is given. With a
 * charset asked it reads that one throughout. The cases check the decoded bytes, whether it fell
 * back, the count of characters replaced by '?', and the fault lines that give each place as line
 * and column.
 */
#include "delimited/input_encoding.h"

#include "delimited/decoding_source.h"

#include <gtest/gtest.h>

#include "support/trickle_input.h"
#include "text/cp437.h"

namespace ventax::delimited {
namespace {

// Reads the whole input through a decoding source as the import does: once, and again from the
// start when the guess of UTF-8 fell through after characters were translated.
std::string decode_all(DecodingSource& source) {
  std::string out;
  // next_byte gives a negative value at the end of the input, which ends the loop.
  for (int byte; (byte = source.next_byte()) >= 0;) {
    out += static_cast<char>(byte);
    // The check comes after the byte is appended. Once the source has switched charsets,
    // everything gathered so far was read under the old guess, so it is dropped and reading starts
    // again from the first byte. A failed rewind fails the case.
    if (source.needs_restart()) {
      EXPECT_TRUE(source.rewind());
      out.clear();
    }
  }
  return out;
}

// Each case lists the input, the output, whether the source fell back, and how many UTF-8
// characters had no code page byte and became '?'. When it falls back, the output is the input
// byte for byte, apart from a leading byte-order mark. That holds even when valid UTF-8 came
// before the bad byte.
TEST(DecodingSource, TakesValidUtf8AsUtf8AndAnyOtherInputAsCodePage437) {
  struct Case {
    const char* name;
    std::string input;
    std::string decoded;
    bool fell_back;
    std::uint64_t replaced;
  };
  // With the 64 KiB buffer below, the bad byte of "a bad byte far after UTF-8" comes after a full
  // buffer, so the fallback has to reach back past it.
  const std::string long_ascii(70000, 'a');  // longer than one buffer
  const Case cases[] = {
      {"ASCII", "1234,\"Lamp\"\r\n", "1234,\"Lamp\"\r\n", false, 0},
      {"UTF-8 letters of the code page",
       "Caf\xC3\xA9,\xC3\x9C"
       "ber\n",
       "Caf\x82,\x9A"
       "ber\n",
       false, 0},
      {"UTF-8 characters without a code page byte are counted",
       "5 \xE2\x82\xAC,\xE2\x80\xA2,\xF0\x9F\x98\x80,\xC2\x85\n", "5 ?,?,?,?\n", false, 4},
      {"a byte-order mark before ASCII",
       "\xEF\xBB\xBF"
       "abc",
       "abc", false, 0},
      {"a byte-order mark before code page 437",
       "\xEF\xBB\xBF"
       "Caf\x82",
       "Caf\x82", true, 0},
      {"code page 437", "Caf\x82 cr\x8Ame", "Caf\x82 cr\x8Ame", true, 0},
      {"a sequence cut off by the end", "ok\xC3", "ok\xC3", true, 0},
      {"an overlong form", "a\xC0\x80", "a\xC0\x80", true, 0},
      {"an overlong three-byte form", "a\xE0\x80\xAF", "a\xE0\x80\xAF", true, 0},
      {"a surrogate", "a\xED\xA0\x80", "a\xED\xA0\x80", true, 0},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80", "a\xF4\x90\x80\x80", true, 0},
      {"a stray continuation byte after UTF-8: all of it again as code page 437", "Caf\xC3\xA9\xA9",
       "Caf\xC3\xA9\xA9", true, 0},
      {"a bad byte far after UTF-8", "\xC3\xA9" + long_ascii + "\xFF",
       "\xC3\xA9" + long_ascii + "\xFF", true, 0},
      {"a character across buffers", long_ascii.substr(1) + "\xE2\x94\x80!",
       long_ascii.substr(1) + "\xC4!", false, 0},
  };
  for (const Case& c : cases) {
    // Reads of up to 1 MiB, one byte and two bytes split multi-byte sequences and the byte-order
    // mark between reads; each case must give the same result under all three.
    for (std::size_t most_per_read : {std::size_t{1 << 20}, std::size_t{1}, std::size_t{2}}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(most_per_read));
      testing::TrickleInput input(c.input, most_per_read);
      // start_input(input) asks for no charset, so the source guesses.
      DecodingSource source(input, start_input(input), 64 * 1024);
      EXPECT_EQ(decode_all(source), c.decoded);
      EXPECT_EQ(source.fell_back(), c.fell_back);
      EXPECT_EQ(source.replaced(), c.replaced);
    }
  }
}

TEST(DecodingSource, FallsBackToTheCharsetItIsGivenFromTheStart) {
  struct Case {
    std::string input;
    std::string decoded;
    std::uint64_t replaced;
  };
  // In the first case the very first byte is no UTF-8, so nothing needs to be read again.
  const Case cases[] = {
      {"\x83 \xE9\xBD", "\x9F \x82\xAB", 0},
      // UTF-8 read before the first byte that is none is read again as Windows-1252.
      {"Caf\xC3\xA9 \xE9", "Caf?? \x82", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing::TrickleInput input(c.input, 3);
    // No charset is asked and Windows-1252 is the fallback. In the second case, "Caf" and a
    // two-byte UTF-8 sequence are read before the byte after the blank ends the guess. On the
    // restart those two bytes are read as Windows-1252 and each comes out as '?', hence replaced
    // is 2.
    DecodingSource source(input, start_input(input, std::nullopt, Charset::windows1252), 16);
    EXPECT_EQ(decode_all(source), c.decoded);
    EXPECT_TRUE(source.fell_back());
    EXPECT_EQ(source.charset(), Charset::windows1252);
    EXPECT_EQ(source.replaced(), c.replaced);
  }
}

// What UTF-8 cannot take as it stands: each sequence that is no UTF-8 is one '?' and one
// place, a byte-order mark past the start is left out; both are told with line and column.
TEST(DecodingSource, TellsEachPlaceThatIsNoUtf8Once) {
  struct Case {
    const char* name;
    std::optional<Charset> asked;
    std::string input;
    std::string decoded;
    std::vector<std::string> lines;
  };
  // Columns count the input's characters, not bytes. In "Caf", a two-byte letter, then a blank,
  // the stray bytes stand at column 6. Neighbouring stray bytes make one place and one '?'. A
  // sequence cut short by an ASCII byte gives '?' and keeps that byte, as the "A" after C3 shows.
  // Past ten places, only a count follows.
  const Case cases[] = {
      {"an overlong form, a surrogate, beyond U+10FFFF",
       Charset::utf8,
       "a\xC0\x80\n\xE0\x80\xAF\xED\xA0\x80|\xF4\x90\x80\x80",
       "a?\n??|?",
       {"f:1:2: no UTF-8 (bytes C0 80), read as '?'",
        "f:2:1: no UTF-8 (bytes E0 80 AF), read as '?'",
        "f:2:2: no UTF-8 (bytes ED A0 80), read as '?'",
        "f:2:4: no UTF-8 (bytes F4 90 80 80), read as '?'"}},
      {"stray bytes, and a sequence cut short keeps the byte after it",
       Charset::utf8,
       "Caf\xC3\xA9 \xA9\xA9 \xC3"
       "A \xE2\x82",
       "Caf\x82 ? ?A ?",
       {"f:1:6: no UTF-8 (bytes A9 A9), read as '?'", "f:1:8: no UTF-8 (bytes C3), read as '?'",
        "f:1:11: no UTF-8 (bytes E2 82), read as '?'"}},
      {"columns after a byte-order mark at the start",
       Charset::utf8,
       "\xEF\xBB\xBF"
       "a\xFF",
       "a?",
       {"f:1:2: no UTF-8 (bytes FF), read as '?'"}},
      {"byte-order marks of files joined end to end, guessed or asked",
       std::nullopt,
       "\xEF\xBB\xBF"
       "1,a\r\n\xEF\xBB\xBF"
       "2,b\r\n\xEF\xBB\xBF",
       "1,a\r\n2,b\r\n",
       {"f:2:1: a byte-order mark past the start of the file, left out",
        "f:3:1: a byte-order mark past the start of the file, left out"}},
      {"many places: the first ten and a count",
       Charset::utf8,
       std::string(12, '\xFF'),
       "????????????",
       {"f:1:1: no UTF-8 (bytes FF), read as '?'", "f:1:2: no UTF-8 (bytes FF), read as '?'",
        "f:1:3: no UTF-8 (bytes FF), read as '?'", "f:1:4: no UTF-8 (bytes FF), read as '?'",
        "f:1:5: no UTF-8 (bytes FF), read as '?'", "f:1:6: no UTF-8 (bytes FF), read as '?'",
        "f:1:7: no UTF-8 (bytes FF), read as '?'", "f:1:8: no UTF-8 (bytes FF), read as '?'",
        "f:1:9: no UTF-8 (bytes FF), read as '?'", "f:1:10: no UTF-8 (bytes FF), read as '?'",
        "f: 2 more such places"}},
      {"Windows-1252 has no such places",
       Charset::windows1252,
       "\xEF\xBB\xBF"
       "a\xEF\xBB\xBF",
       "a\x8B\xAF\xA8",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads of three bytes and a 16-byte buffer put sequences and byte-order marks across reads
    // and buffers.
    testing::TrickleInput input(c.input, 3);
    DecodingSource source(input, start_input(input, c.asked), 16);
    EXPECT_EQ(decode_all(source), c.decoded);
    // Places told by fault lines are not counted as replaced, though they put '?' in the output.
    EXPECT_EQ(source.replaced(), 0u);
    EXPECT_EQ(source.fault_lines("f"), c.lines);
    // Past the end the source keeps giving -1.
    EXPECT_EQ(source.next_byte(), -1);
    // Rewinding after the end must work, and the second pass must give the same bytes.
    ASSERT_TRUE(source.rewind());
    EXPECT_EQ(decode_all(source), c.decoded);
  }
}

// Decomposed accents are composed; typographic characters become their look-alikes and every
// character without a form is told with its place, in UTF-8 and in Windows-1252 alike.
TEST(DecodingSource, ComposesAccentsAndTellsEachReplacedCharacter) {
  struct Case {
    const char* name;
    std::optional<Charset> asked;
    std::string input;
    std::string decoded;
    std::vector<std::string> lines;
  };
  // In the first line U+0304 is the eighth input character (e, its mark, blank, A, its mark,
  // blank, x, U+0304), though its '?' is the sixth output byte. A look-alike may be several
  // characters, such as '...'. In Windows-1252, each of the five bytes it leaves undefined gets
  // its own line.
  const Case cases[] = {
      {"UTF-8",
       std::nullopt,
       "e\xCC\x80 A\xCC\x8A x\xCC\x84\n\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x80\xA6 \xE2\x82\xAC "
       "\xE2\x84\xAB\xE2\x80\x94",
       "\x8A \x8F x?\n\"hi\" ... ? \x8F-",
       {"f:1:8: U+0304 has no code page 437 form, read as '?'",
        "f:2:1: U+201C '\xE2\x80\x9C' has no code page 437 form, read as '\"'",
        "f:2:4: U+201D '\xE2\x80\x9D' has no code page 437 form, read as '\"'",
        "f:2:6: U+2026 '\xE2\x80\xA6' has no code page 437 form, read as '...'",
        "f:2:8: U+20AC '\xE2\x82\xAC' has no code page 437 form, read as '?'",
        "f:2:11: U+2014 '\xE2\x80\x94' has no code page 437 form, read as '-'"}},
      {"Windows-1252",
       Charset::windows1252,
       "\x93q\x94 \x85 \x81\x8D\x8F\x90\x9D \xE9",
       "\"q\" ... ????? \x82",
       {"f:1:1: U+201C '\xE2\x80\x9C' has no code page 437 form, read as '\"'",
        "f:1:3: U+201D '\xE2\x80\x9D' has no code page 437 form, read as '\"'",
        "f:1:5: U+2026 '\xE2\x80\xA6' has no code page 437 form, read as '...'",
        "f:1:7: byte 0x81 is no character in Windows-1252, read as '?'",
        "f:1:8: byte 0x8D is no character in Windows-1252, read as '?'",
        "f:1:9: byte 0x8F is no character in Windows-1252, read as '?'",
        "f:1:10: byte 0x90 is no character in Windows-1252, read as '?'",
        "f:1:11: byte 0x9D is no character in Windows-1252, read as '?'"}},
  };
  for (const Case& c : cases) {
    // Reads of one and two bytes split a letter from the mark that follows it, so composing has to
    // wait across reads.
    for (std::size_t most_per_read : {std::size_t{1}, std::size_t{2}, std::size_t{1 << 20}}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(most_per_read));
      testing::TrickleInput input(c.input, most_per_read);
      DecodingSource source(input, start_input(input, c.asked), 16);
      EXPECT_EQ(decode_all(source), c.decoded);
      EXPECT_EQ(source.fault_lines("f"), c.lines);
    }
  }
}

TEST(DecodingSource, ReadsTheEncodingItIsGiven) {
  struct Case {
    Charset charset;
    std::string input;
    std::string decoded;
    std::uint64_t replaced;
  };
  const Case cases[] = {
      {Charset::latin1,
       "Cr\xE8me br\xFBl\xE9"
       "e \x80",
       "Cr\x8Ame br\x96l\x82"
       "e ?",
       1},
      {Charset::windows1252, "Cr\xE8me \x80 \x9C \x81", "Cr\x8Ame ? ? ?", 3},
      {Charset::cp437, "Cr\x8Ame \xC3\xA9", "Cr\x8Ame \xC3\xA9", 0},
      {Charset::utf8, "Cr\xC3\xA8me \xE2\x82\xAC", "Cr\x8Ame ?", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    testing::TrickleInput input(c.input, 5);
    // An asked charset is never given up, so fell_back stays false. Here replaced counts each
    // character with no code page byte: three in the Windows-1252 case, one in Latin-1 and one in
    // UTF-8. Code page 437 passes every byte through unchanged, UTF-8 sequences included.
    DecodingSource source(input, start_input(input, c.charset), 16);
    EXPECT_EQ(decode_all(source), c.decoded);
    EXPECT_FALSE(source.fell_back());
    EXPECT_EQ(source.replaced(), c.replaced);
  }
  // Only the names shown are checked; an unknown name gives nullopt.
  EXPECT_EQ(charset_named("UTF-8"), Charset::utf8);
  EXPECT_EQ(charset_named("Windows-1252"), Charset::windows1252);
  EXPECT_EQ(charset_named("latin1"), Charset::latin1);
  EXPECT_EQ(charset_named("cp437"), Charset::cp437);
  EXPECT_EQ(charset_named("ebcdic"), std::nullopt);
}

// Each byte from 128 to 255 must map to its character and back to itself. A look-alike such as
// beta also gives a byte. Characters the code page draws for bytes below 128, and plain ASCII,
// give nothing.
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
