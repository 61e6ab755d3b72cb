/*
 * Checks stored_text, which turns UTF-8 into stored single-byte text and composes a letter with a
 * following accent where the code page has that letter, together with the Replacement list it
 * fills for every character not kept as itself. Each case gives the input, the stored bytes and
 * the expected replacements as column, kind and character.
 */
#include "text/stored_text.h"

#include <gtest/gtest.h>

#include "text/compose.h"

namespace ventax::text {
namespace {

TEST(StoredText, ComposesReplacesAndTellsEachCharacter) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string stored;
    std::vector<std::string> told;  // "column kind character"
  };
  // The column counts characters of the UTF-8 input, not stored bytes. In the typographic case the
  // ellipsis is column 7 and the narrow no-break space is column 8, although the ellipsis became
  // three dots.
  const Case cases[] = {
      {"ASCII and control characters stay", "a\tb\x1B", "a\tb\x1B", {}},
      {"a decomposed accent is the letter", "Cre\xCC\x80me N\xCC\x83", "Cr\x8Ame \xA5", {}},
      {"an accent the code page lacks with its letter stays a character",
       "a\xCC\x84",
       "a?",
       {"2 no_form U+0304"}},
      {"a mark with nothing before it", "\xCC\x81", "?", {"1 no_form U+0301"}},
      {"the Angstrom and Ohm signs are their letters", "\xE2\x84\xAB\xE2\x84\xA6", "\x8F\xEA", {}},
      {"typographic characters become look-alikes",
       "\xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x93 \xE2\x80\xA6\xE2\x80\xAF",
       "'x' - ... ",
       {"1 look_alike U+2018 '\xE2\x80\x98'", "3 look_alike U+2019 '\xE2\x80\x99'",
        "5 look_alike U+2013 '\xE2\x80\x93'", "7 look_alike U+2026 '\xE2\x80\xA6'",
        "8 look_alike U+202F"}},
      {"the no-break space has its own byte",
       "a\xC2\xA0"
       "b",
       "a\xFF"
       "b",
       {}},
      {"no form, and bytes that are no UTF-8",
       "\xE2\x82\xAC"
       "5\xFF",
       "?5?",
       {"1 no_form U+20AC '\xE2\x82\xAC'", "3 not_utf8 byte 0xFF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Replacement> replacements;
    EXPECT_EQ(stored_text(c.utf8, &replacements), c.stored);
    std::vector<std::string> told;
    for (const Replacement& r : replacements) {
      // Any kind other than the two named ones is printed as not_utf8.
      const char* kind = r.kind == Replacement::Kind::no_form      ? "no_form"
                         : r.kind == Replacement::Kind::look_alike ? "look_alike"
                                                                   : "not_utf8";
      told.push_back(std::to_string(r.column) + " " + kind + " " + shown_character(r));
    }
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
}  // namespace ventax::text
