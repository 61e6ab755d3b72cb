/*
 * Drives the date-format list with scripted key presses, then checks the box it draws and the
 * settings it changes. ScriptedApp queues the keys and records the screen at each wait. The list
 * must read every queued key, leave no window open, and change only the date order and month style
 * words.
 */
#include "shell/date_format_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/test_app.h"

namespace ventax::shell {
namespace {

using screen::Key;
using screen::key_for_char;
using screen::testing::cells_are;
using testing::ScriptedApp;
namespace keys = screen::keys;

TEST(DateFormatList, ShowsTheFourFormatsInLightGrey) {
  // Esc alone lets the list draw, wait once and close; last_wait is the screen at that wait.
  ScriptedApp s({keys::esc});
  date_format_list(s.app);
  // The window attribute is left at 7 after the list returns.
  EXPECT_EQ(s.app.window_attribute, 7);
  const screen::Screen& shown = s.last_wait();
  EXPECT_TRUE(cells_are(shown, 1, 30, "╔════════════════════╗", 0x07));
  EXPECT_TRUE(cells_are(shown, 2, 30, "║", 0x07));
  // The highlight is 0x70, the 0x07 attribute with its two nibbles swapped. It covers only the
  // eleven text cells from column 31 to 41; from column 42 the attribute is 0x07 again.
  EXPECT_TRUE(cells_are(shown, 2, 31, "1 1-15-1992", 0x70));
  EXPECT_TRUE(cells_are(shown, 2, 42, "         ║", 0x07));
  EXPECT_TRUE(cells_are(shown, 3, 31, "2 January 15-1992   ║", 0x07));
  EXPECT_TRUE(cells_are(shown, 4, 31, "3 15-1-1992", 0x07));
  EXPECT_TRUE(cells_are(shown, 5, 31, "4 15-January-1992", 0x07));
  // Row 6 is a blank line inside the box, 20 cells wide like the rules above and below.
  EXPECT_TRUE(cells_are(shown, 6, 31, std::string(20, ' '), 0x07));
  EXPECT_TRUE(cells_are(shown, 7, 30, "╚════════════════════╝", 0x07));
  EXPECT_EQ(s.d.display.open_windows(), 0);
}

TEST(DateFormatList, TheChoiceSetsDateOrderAndMonthStyle) {
  struct Case {
    std::vector<Key> keys;
    int date_order;
    int month_style;
  };
  // Rows that choose nothing expect 0x5A5A in both words, so they rely on the app's starting
  // settings holding that value there.
  const int unchanged = 0x5A5A;
  const Case cases[] = {
      {{keys::enter}, 1, 1},
      {{keys::down, keys::enter}, 1, 2},
      {{key_for_char('3'), keys::enter}, 2, 1},
      {{key_for_char('4'), keys::enter}, 2, 2},
      {{keys::up, keys::enter}, 2, 2},
      {{keys::esc}, unchanged, unchanged},
      {{key_for_char('3'), keys::f1}, unchanged, unchanged},
      {{keys::page_down}, unchanged, unchanged},
      {{keys::alt_p}, unchanged, unchanged},
  };
  for (const Case& c : cases) {
    ScriptedApp s;
    s.keys().push(c.keys);
    SettingsRecord before = s.app.settings;
    date_format_list(s.app);
    SettingsRecord expected = before;
    expected.set(Setting::date_order, static_cast<std::int16_t>(c.date_order));
    expected.set(Setting::month_style, static_cast<std::int16_t>(c.month_style));
    EXPECT_EQ(s.app.settings.bytes, expected.bytes) << ::testing::PrintToString(c.keys);
    // No key may be left unread in any row.
    EXPECT_EQ(s.keys().keys_left(), 0u);
  }
}

}  // namespace
}  // namespace ventax::shell
