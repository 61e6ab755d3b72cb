/*
 * Tests the help-bar editor: enter_help_bar_text draws a bordered window holding the stored text
 * in a 74-cell field, reads keys queued on the TestApp, and writes the field back to the settings.
 * The cases check the drawn window and cursor, trailing-blank trimming for each ending key, and
 * the empty and full field limits.
 */
#include "shell/help_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/test_app.h"

namespace ventax::shell {
namespace {

using screen::Key;
using screen::testing::cells_are;
using testing::TestApp;
namespace keys = screen::keys;

constexpr screen::Attr yellow_on_blue = 0x1E;

std::string shades(int count) {
  std::string out;
  while (count-- > 0) out += "░";
  return out;
}

TEST(HelpBar, OpensTheYellowOnBlueWindowWithTheStoredTextInTheField) {
  TestApp t({keys::enter});
  t.app.colours = {.foreground = 0, .background = 0, .intensity = 0};  // the settings do not matter
  t.app.settings.set_help_bar_text("Call 555-0100 for orders");
  enter_help_bar_text(t.app);

  const screen::Screen& shown = t.at_key(0);
  std::string title = "[  Please Type Your Help Bar Information: ]";
  // The title is 43 cells, so 17 '═' come before it and 18 after, filling the 78 inner cells.
  int before = (78 - static_cast<int>(title.size())) / 2;
  std::string top = "╔";
  for (int i = 0; i < before; ++i) top += "═";
  top += title;
  for (int i = before + static_cast<int>(title.size()); i < 78; ++i) top += "═";
  EXPECT_TRUE(cells_are(shown, 7, 0, top + "╗", yellow_on_blue));
  EXPECT_TRUE(
      cells_are(shown, 8, 0, "║  Call 555-0100 for orders" + shades(50) + "  ║", yellow_on_blue));
  std::string bottom = "╚";
  for (int i = 0; i < 78; ++i) bottom += "═";
  EXPECT_TRUE(cells_are(shown, 9, 0, bottom + "╝", yellow_on_blue));
  EXPECT_EQ(shown.cursor.row, 8);  // typing starts at the field's first cell
  EXPECT_EQ(shown.cursor.col, 3);

  // After the editor returns, the screen must match an empty one apart from the cursor.
  screen::Screen blank;
  blank.cursor = t.screen().cursor;
  EXPECT_EQ(t.screen(), blank);  // the window is gone
  EXPECT_EQ(t.app.settings.help_bar_text(), "Call 555-0100 for orders");
}

TEST(HelpBar, EveryEndingKeyStoresTheFieldWithoutTrailingBlanks) {
  for (Key end : {keys::enter, keys::esc, keys::up, keys::down, keys::tab, keys::shift_tab}) {
    TestApp t;
    t.d.keys.type("New  text   ");
    t.d.keys.push(end);
    t.app.settings.set_help_bar_text("Old help bar text that is longer");
    enter_help_bar_text(t.app);
    // The 12 typed cells overwrite the first 12 of the old text. Blanks followed by old text stay,
    // and only the field's trailing blanks are dropped.
    EXPECT_EQ(t.app.settings.help_bar_text(), "New  text    text that is longer")
        << screen::key_name(end);
  }
  TestApp blanks;
  // End starts typing after "Old", so the nine typed cells are appended and their trailing blanks
  // trimmed.
  blanks.d.keys.push(keys::end);
  blanks.d.keys.type("  more   ");
  blanks.d.keys.push(keys::enter);
  blanks.app.settings.set_help_bar_text("Old");
  enter_help_bar_text(blanks.app);
  EXPECT_EQ(blanks.app.settings.help_bar_text(), "Old  more");
}

TEST(HelpBar, AClearedFieldStoresTheEmptyTextAndAFullOneAllSeventyFour) {
  TestApp cleared({keys::del, keys::del, keys::del, keys::del, keys::esc});
  cleared.app.settings.set_help_bar_text("Gone");
  enter_help_bar_text(cleared.app);
  const auto& bytes = cleared.app.settings.bytes;
  // The four Dels empty the field, and Esc still stores it. All 75 bytes from 564, the field plus
  // its terminator, are zero.
  EXPECT_EQ(std::count(bytes.begin() + 564, bytes.begin() + 639, 0), 75);

  TestApp full;
  full.d.keys.type(std::string(80, 'x'));  // typing stops at the field's last cell
  full.d.keys.push(keys::enter);
  enter_help_bar_text(full.app);
  EXPECT_EQ(full.app.settings.help_bar_text(), std::string(74, 'x'));
  EXPECT_EQ(full.app.settings.bytes[564 + 74], 0);
}

}  // namespace
}  // namespace ventax::shell
