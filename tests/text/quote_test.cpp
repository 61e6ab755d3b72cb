// The quoting rule for names and file texts in messages, and the console's last line of defence.
#include "text/quote.h"

#include <gtest/gtest.h>

#include <sstream>

#include "program/console.h"

namespace ventax::text {
namespace {

TEST(Quote, EveryControlCharacterBecomesAVisibleEscape) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"\x1b]0;owned\a", "\\e]0;owned\\a"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      // C1 controls in UTF-8 (CSI is C2 9B); the letters around them stay.
      {"\xc2\x9b"
       "2J \xc2\x80 \xc2\x9f",
       "\\xc2\\x9b2J \\xc2\\x80 \\xc2\\x9f"},
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},
      // Code page 437 letters standing alone, and a lone C2 at the end, are kept.
      {"Caf\x82 \x9b \xc2", "Caf\x82 \x9b \xc2"},
      {"back\\slash \\e", "back\\slash \\e"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escaped(c.text), c.shown) << c.shown;
    EXPECT_EQ(escaped(c.shown), c.shown) << "twice: " << c.shown;
  }
}

TEST(Quote, StreamKeepsItsOwnControlsAndCatchesASplitC1) {
  ControlEscaper escaper("\n\r");
  std::string out = escaper.feed("50%\r\x1b[2Jname\xc2");
  out += escaper.feed(
      "\x9b"
      "31m\n\xc2");
  out += escaper.feed("A");
  out += escaper.feed("\xc2");
  out += escaper.finish();
  EXPECT_EQ(out,
            "50%\r\\e[2Jname\\xc2\\x9b31m\n\xc2"
            "A\xc2");
}

TEST(Quote, ConsoleAndGuardedStreamLetNoEscapeThrough) {
  std::ostringstream console_out;
  {
    program::Console console(console_out);
    console << "Can't find a\x1b[31m.vx\r\n" << 'x' << "\xc2";
    console << "\x9b"
               "done\n";
  }
  EXPECT_EQ(console_out.str(),
            "Can't find a\\e[31m.vx\\r\nx\\xc2\\x9b"
            "done\n");

  std::ostringstream stream;
  {
    program::EscapingStream guard(stream);
    stream << "\rbar [##  ] 50%\t\x1b]2;title\a\n" << '\x1b' << std::flush << "\xc2";
  }
  stream << "\x1b";  // the guard is gone: the stream is its own again
  EXPECT_EQ(stream.str(), "\rbar [##  ] 50%\t\\e]2;title\\a\n\\e\xc2\x1b");
}

}  // namespace
}  // namespace ventax::text
