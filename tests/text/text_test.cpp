/*
 * Checks the byte-level text helpers: trimming blanks, cleaning a line read from a file,
 * case-insensitive comparison, file name extensions and reading a count from text.
 */
#include "text/text.h"

#include <gtest/gtest.h>

namespace ventax::text {
namespace {

// Only the space counts as a blank, so tabs stay at either end. A text of spaces alone becomes
// empty under trim_leading as well as under trim_both.
TEST(TrimBlanks, RemovesOnlyBlanksAtTheChosenEnds) {
  struct Case {
    const char* in;
    int mode;
    const char* out;
  };
  const Case cases[] = {
      {"  ab c  ", trim_leading, "ab c  "},
      {"  ab c  ", trim_trailing, "  ab c"},
      {"  ab c  ", trim_both, "ab c"},
      {"    ", trim_both, ""},
      {"    ", trim_leading, ""},
      {"\tx\t", trim_both, "\tx\t"},
      {"", trim_both, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    trim_blanks(text, c.mode);
    EXPECT_EQ(text, c.out) << "input '" << c.in << "' mode " << c.mode;
  }
}

// clean_text ends the text at the first tab, DEL or NUL byte and turns CR, LF and form feed into
// blanks, which are then trimmed at both ends. Bytes from 0x80 up are kept as they are.
TEST(CleanText, TurnsLineEndsIntoBlanksEndsAtControlBytesAndKeepsCodePageLetters) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"  Lamp 9.95\r\n", "Lamp 9.95"},
      {"a\fb", "a b"},
      {"before\ttab", "before"},
      {"x\x7fy", "x"},
      {std::string("nul\0rest", 8), "nul"},
      {"Caf\x82 cr\x8Ame", "Caf\x82 cr\x8Ame"},
      {"\x9C 12", "\x9C 12"},
      {"\r\n", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    clean_text(text);
    EXPECT_EQ(text, c.out) << "input '" << c.in << "'";
  }
}

TEST(CompareIgnoreCase, FoldsOnlyAsciiLettersAndOrdersBytesUnsigned) {
  EXPECT_EQ(compare_ignore_case("apples", "APPLES"), 0);
  EXPECT_LT(compare_ignore_case("apples", "Bananas"), 0);
  EXPECT_LT(compare_ignore_case("Bananas", "cherries"), 0);
  EXPECT_LT(compare_ignore_case("ab", "abc"), 0);
  EXPECT_GT(compare_ignore_case("\x82", "z"), 0);     // 130 sorts after 'z'
  EXPECT_NE(compare_ignore_case("\x80", "\x87"), 0);  // no folding beyond A to Z
  EXPECT_LT(compare_ignore_case("[", "a"), 0);        // '[' (91) against 'a' (97), not 'A' (65)
  EXPECT_TRUE(equals_ignore_case("Manual.VX", "manual.vx"));
  EXPECT_FALSE(equals_ignore_case("manual.vx", "manual.vxx"));
}

// The extension starts after the first dot of the part after the last slash, so 'A.B.C' keeps 'A'
// and a dot in a directory name is ignored. The extension is at most three bytes ('frmx' gives
// 'frm'), and a trailing dot gives none.
TEST(FileNames, ExtensionIsCutAtTheFirstDotOfTheLastComponent) {
  struct Case {
    const char* name;
    const char* stripped;
    const char* extension;
  };
  const Case cases[] = {
      {"CATS.TXT", "CATS", "TXT"},
      {"CATS", "CATS", ""},
      {"A.B.C", "A", "B.C"},
      {"order.frmx", "order", "frm"},
      {"../shop/LAMPS.TXT", "../shop/LAMPS", "TXT"},
      {"dir.d/NOEXT", "dir.d/NOEXT", ""},
      {"x.", "x", ""},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    strip_extension(name);
    EXPECT_EQ(name, c.stripped) << c.name;
    EXPECT_EQ(get_extension(c.name), c.extension) << c.name;
  }
}

// Leading blanks and one sign are taken, but a blank after the sign is not. Zero and text with no
// digits both give -1, and values past the int range stop at 2147483647.
TEST(NumberOrNone, ReadsLikeAtoiAndGivesMinusOneForZeroOrNoDigits) {
  struct Case {
    const char* in;
    int out;
  };
  const Case cases[] = {
      {"4", 4},    {" \t12abc", 12}, {"-3", -3},
      {"+7", 7},   {"0", -1},        {"", -1},
      {"abc", -1}, {"- 5", -1},      {"99999999999", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(number_or_none(c.in), c.out) << "'" << c.in << "'";
}

}  // namespace
}  // namespace ventax::text
