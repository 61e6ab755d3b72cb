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

}  // namespace
}  // namespace ventax::commands
