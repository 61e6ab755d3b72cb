#include "commands/import_screens.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/screen_test_support.h"

#include <string>
#include <vector>

namespace ventax::commands {
namespace {

TEST(WrapReportLine, BreaksAtBlanksOrInsideAWordLongerThanARow) {
  struct Case {
    std::string line;
    std::vector<std::string> rows;
  } cases[] = {
      {"short", {"short"}},
      {"", {""}},
      {"one two three four", {"one two", "  three", "  four"}},
      {"abcdefghijkl mn", {"abcdefghij", "  kl mn"}},
      {"ab cdefghijklmnopq", {"ab", "  cdefghij", "  klmnopq"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_report_line(c.line, 10), c.rows) << c.line;
}

// The offer to read a file as standard CSV: its three rows in the command's attribute, and
// yes only for Enter or y.
TEST(AskStandardForm, ShowsTheSignsAndTakesYesOrNo) {
  const screen::Attr attr = 0x1E;
  struct Case {
    screen::Key key;
    bool yes;
  } cases[] = {{screen::keys::enter, true}, {'y', true}, {'n', false}, {screen::keys::esc, false}};
  for (const Case& c : cases) {
    screen::testing::ScriptedDisplay d({c.key});
    EXPECT_EQ(ask_standard_form(d.display, attr, "a header row"), c.yes) << c.key;
    const screen::Screen& shown = d.keys.waits().back();
    EXPECT_TRUE(
        screen::testing::cells_are(shown, 11, 7, " This file looks like standard CSV: ", attr));
    EXPECT_TRUE(screen::testing::cells_are(shown, 12, 7, " a header row ", attr));
    EXPECT_TRUE(
        screen::testing::cells_are(shown, 13, 7, " Read it as standard CSV?  [Yes] ", attr));
    EXPECT_TRUE(screen::testing::text_is(shown, 10, 6, "╔═"));
  }
}

TEST(ReadTypedPrice, ReadsPricesAsPeopleWriteThemAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> price;
  } cases[] = {
      {"12.5", 12.5},
      {" 1249.95   ", 1249.95},
      {"7", 7.0},
      {"", 0.0},
      {"    ", 0.0},
      {"1,249.95", 1249.95},
      {"1.249,95", 1249.95},
      {"41,50", 41.5},
      {"1,249", {}},  // thousands or three decimals
      {".99", 0.99},
      {"$1,249.00", 1249.0},
      {"12.3456", {}},
      {"call us", {}},
      {".", {}},
      {"1 249", {}},
      {"1.5,0", {}},
      {"-3", {}},
      {"1234567890.5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_typed_price(c.text), c.price) << c.text;
}

// A text the window can't read is refused with the hint and stays as typed: Esc then keeps the
// price typed last. A price written with a thousands separator is read whole.
TEST(PriceQuestion, RefusesWhatItCannotReadAndNeverCutsIt) {
  const screen::Attr attr = 0x07;
  screen::testing::ScriptedDisplay refused({'y'});
  refused.keys.type("call us");
  refused.keys.push({screen::keys::enter, screen::keys::esc});
  PriceQuestion question;
  question.last_typed = 3.5f;
  EXPECT_EQ(question.ask(refused.display, attr, 2), 3.5f);
  const screen::Screen& after = refused.keys.waits().back();
  EXPECT_TRUE(screen::testing::text_is(after, 17, 11, "Price for this item: call us"));
  bool hint_shown = false;
  for (int col = 0; col < 80 && !hint_shown; ++col) {
    hint_shown = screen::testing::text_is(after, 18, col, price_hint);
  }
  EXPECT_TRUE(hint_shown);

  screen::testing::ScriptedDisplay read({'y'});
  read.keys.type("1,249.95");
  read.keys.push(screen::keys::enter);
  PriceQuestion grouped;
  EXPECT_EQ(grouped.ask(read.display, attr, 2), 1249.95f);
}

}  // namespace
}  // namespace ventax::commands
