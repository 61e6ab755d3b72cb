/*
 * Tests the single-line text and number field editors by driving edit_field through a
 * ScriptedDisplay, which feeds a fixed key script and records a Screen snapshot each time a key is
 * awaited. The helpers run_text_field and run_number_field open a window, build a field, run it to
 * its ending key and return the resulting text, value and key. They also fail the test if any
 * scripted key is left unread. Drawing tests read the snapshots in d.keys.waits() by index, so
 * index n is the screen just before the (n+1)th key is read. field_number, which turns a field's
 * text into a double, is checked on its own at the end.
 */
#include "screen/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/screen_test_support.h"

namespace ventax::screen {
namespace {

using testing::cells_are;
using testing::ScriptedDisplay;
using testing::text_is;

// Wraps keys_for_text so that scripts can join typed text and named keys with the operator+ below.
std::vector<Key> typed(std::string_view text) { return keys_for_text(text); }

// Takes the left list by value, so the copy is extended and returned; this lets chains like
// typed("abc") + std::vector<Key>{enter} build one script.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct FieldRun {
  std::string text;
  Key ended = 0;
};

// Only the start text, the width and the script vary; the window and field positions are fixed.
// The leftover-key check catches a field that ended earlier than the case expects.
FieldRun run_text_field(std::string initial, int width, const std::vector<Key>& script) {
  ScriptedDisplay d;
  d.keys.push(script);
  auto w = d.display.open_window({.row = 5, .col = 5, .width = 40, .height = 3});
  TextField field{.row = 1, .col = 2, .prompt = "Name: ", .width = width, .text = initial};
  FieldRun run;
  run.ended = edit_field(*w, field);
  run.text = field.text;
  EXPECT_EQ(d.keys.keys_left(), 0u) << "keys left over";
  return run;
}

// Every result is padded with blanks to exactly the field width, e.g. "abc" typed into width 6
// gives "abc   ".
TEST(TextField, EditingKeysGiveExactlyTheWidthOfText) {
  using namespace keys;
  struct Case {
    const char* what;
    std::string initial;
    int width;
    std::vector<Key> keys;
    std::string result;
  };
  // In the Ins case, a blank goes in at the cursor after "a", "bcde" shifts right and the "e"
  // falls off, keeping width 5 as "a bcd". In the Del case, the cells close up and a blank fills
  // the end. A start text is cut at the width or at an embedded NUL before it is padded.
  const std::vector<Case> cases = {
      {"typing", "", 6, typed("abc") + std::vector<Key>{enter}, "abc   "},
      {"typing stops at the last cell", "", 3, typed("abcd") + std::vector<Key>{enter}, "abc"},
      {"typing over the start text", "hello", 6, typed("J") + std::vector<Key>{enter}, "Jello "},
      {"End then typing appends", "hello", 7,
       std::vector<Key>{end} + typed("!") + std::vector<Key>{enter}, "hello! "},
      {"Backspace empties the cell before", "abc", 5, {end, backspace, enter}, "ab   "},
      {"Backspace at the start does nothing", "abc", 5, {backspace, enter}, "abc  "},
      {"Left and Backspace in the middle", "abcd", 4, {end, left, backspace, enter}, "ab d"},
      {"Del closes up", "abcde", 5, {right, del, enter}, "acde "},
      {"Ins inserts a blank, the last cell drops", "abcde", 5, {right, ins, enter}, "a bcd"},
      {"Home goes back to the start", "abc", 4,
       std::vector<Key>{end, home} + typed("X") + std::vector<Key>{enter}, "Xbc "},
      {"Right past the text leaves a blank", "ab", 5,
       std::vector<Key>{end, right} + typed("x") + std::vector<Key>{enter}, "ab x "},
      {"Backspace when full", "abc", 3, {end, backspace, enter}, "ab "},
      {"other keys ignored", "ab", 3, {f2, alt_x, page_up, 0x2D18, enter}, "ab "},
      // A UTF-8 terminal types "é£" as their code page 437 bytes, with scan code 0.
      {"code page 437 letters and symbols are typed", "", 4, {0x0082, 0x009C, enter}, "\x82\x9c  "},
      {"start text cut to the width", "abcdefgh", 4, {enter}, "abcd"},
      {"start text ends at a NUL", std::string("ab\0cd", 5), 4, {enter}, "ab  "},
      {"blanks typed stay blanks", "", 4, typed(" a ") + std::vector<Key>{enter}, " a  "},
  };
  // Each case gets a fresh display, so no screen or key state carries over; the description labels
  // any failure.
  for (const Case& c : cases) {
    FieldRun run = run_text_field(c.initial, c.width, c.keys);
    EXPECT_EQ(run.text, c.result) << c.what;
    EXPECT_EQ(run.ended, keys::enter) << c.what;
  }
}

// Each of these keys ends the field and is returned as-is, and the text typed before it is kept
// and padded to width 5.
TEST(TextField, EveryEndingKeyKeepsTheText) {
  for (Key ending : {keys::enter, keys::esc, keys::up, keys::down, keys::tab, keys::shift_tab}) {
    FieldRun run = run_text_field("", 5, typed("hi") + std::vector<Key>{ending});
    EXPECT_EQ(run.ended, ending) << key_name(ending);
    EXPECT_EQ(run.text, "hi   ") << key_name(ending);
  }
}

// The window's border shifts field row 0, col 2 to screen row 8, col 3. The 6-cell prompt then
// puts the field cells at column 9, where empty cells show the default fill ░ in the field's
// attribute.
TEST(TextField, ShowsPromptInTheWindowAttributeAndCellsInTheFieldsWithFill) {
  ScriptedDisplay d({0x1E61, keys::enter});
  auto w = d.display.open_window(
      {.row = 7, .col = 0, .width = 78, .height = 1, .text_attr = 0x07, .border_attr = 0x07});
  TextField field{.row = 0, .col = 2, .prompt = "Text: ", .width = 5, .attr = 0x1E, .text = "xy"};
  edit_field(*w, field);
  // Snapshot taken before the first key, so it shows the field as first drawn with the cursor on
  // its first cell.
  const Screen& first_wait = d.keys.waits()[0];
  EXPECT_TRUE(cells_are(first_wait, 8, 3, "Text: ", 0x07));
  EXPECT_TRUE(cells_are(first_wait, 8, 9, "xy░░░", 0x1E));
  EXPECT_EQ(first_wait.cursor, (Cursor{8, 9, true}));
  // After 'a' overwrites the first cell, the cursor moves from column 9 to 10.
  EXPECT_TRUE(cells_are(d.keys.waits()[1], 8, 9, "ay░░░", 0x1E));
  EXPECT_EQ(d.keys.waits()[1].cursor, (Cursor{8, 10, true}));
  // After the end the cells stay as typed and the cursor is hidden again.
  EXPECT_TRUE(cells_are(d.screen(), 8, 9, "ay░░░", 0x1E));
  EXPECT_FALSE(d.screen().cursor.visible);
}

// With no attr given, the cells take the window's text attribute. With fill ' ', the returned text
// is padded with real blanks to the width of 15.
TEST(TextField, BlankFillAndTheWindowsAttributeWhenNoneIsGiven) {
  ScriptedDisplay d({keys::enter});
  auto w = d.display.open_window(
      {.row = 0, .col = 0, .width = 30, .height = 1, .text_attr = 0x17, .border_attr = 0x17});
  TextField field{.row = 0, .col = 5, .width = 15, .fill = ' ', .text = "*.VX"};
  edit_field(*w, field);
  EXPECT_TRUE(cells_are(d.keys.waits()[0], 1, 6, "*.VX           ", 0x17));
  EXPECT_EQ(field.text, "*.VX           ");
}

// Help fills screen row 24 from column 0, padded to 80 columns (51 characters + 29 blanks). The
// next key only closes the help and is not typed, and row 24 then shows what it held before.
TEST(TextField, F1ShowsTheHelpOnTheBottomRowUntilAKeyWhichIsUsedUp) {
  ScriptedDisplay d({keys::f1, 0x1E61, keys::enter});
  auto w = d.display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
  Screen before = d.screen();
  TextField field{.row = 3,
                  .col = 1,
                  .width = 2,
                  .help = "Choose N (umber), D (escription), P (rice), or 1-12"};
  edit_field(*w, field);
  // waits()[1] is taken after F1, while the help waits for the key that closes it.
  const Screen& help_shown = d.keys.waits()[1];
  EXPECT_TRUE(
      cells_are(help_shown, 24, 0,
                "Choose N (umber), D (escription), P (rice), or 1-12" + std::string(80 - 51, ' '),
                help_line_attr));
  EXPECT_EQ(field.text, "  ");  // the 'a' only closed the help
  EXPECT_EQ(d.keys.waits()[2].row_text(24), before.row_text(24));

  // With no help text, F1 adds no extra wait: there is one wait before F1 and one before Enter.
  ScriptedDisplay without_help({keys::f1, keys::enter});
  auto plain = without_help.display.open_window({.row = 0, .col = 0, .width = 10, .height = 1});
  TextField bare{.width = 3};
  edit_field(*plain, bare);
  EXPECT_EQ(without_help.keys.waits().size(), 2u);
}

struct NumberRun {
  std::string text;
  double value;
  Key ended;
};

// The field has width 8 and 2 decimals, so the point sits at index 5 with five integer cells, e.g.
// "42" gives "42   .  ". The default start_value of -1 shows whether a run stored a value.
NumberRun run_number_field(const std::vector<Key>& script, double start_value = -1) {
  ScriptedDisplay d;
  d.keys.push(script);
  auto w = d.display.open_window({.row = 15, .col = 10, .width = 60, .height = 2});
  NumberField field{.row = 1,
                    .col = 0,
                    .prompt = "Price for this item: ",
                    .width = 8,
                    .decimals = 2,
                    .low = 0,
                    .high = 99999,
                    .value = start_value};
  NumberRun run;
  run.ended = edit_field(*w, field);
  run.text = field.text;
  run.value = field.value;
  EXPECT_EQ(d.keys.keys_left(), 0u) << "keys left over";
  return run;
}

TEST(NumberField, DigitsSignAndPointMakeANumberWithinItsRange) {
  using namespace keys;
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string text;
    double value;
  };
  // "123456": the sixth digit is refused because the integer cells are full. "-3" is below low 0,
  // so Enter is refused and editing continues; Home and 7 overwrite the '-' to give 73. "99999.99"
  // is above high 99999; Home and Del drop the first 9, leaving 9999.99. In the Backspace case,
  // the first Backspace erases the decimal, and the second skips the point and erases the last
  // integer digit.
  const std::vector<Case> cases = {
      {"integer", typed("42\r"), "42   .  ", 42},
      {"decimals after the point", typed("12.5\r"), "12   .5 ", 12.5},
      {"a comma moves to the decimals too", typed("19,95\r"), "19   .95", 19.95},
      {"five places then the point", typed("12345.99\r"), "12345.99", 12345.99},
      {"typing stops before the point", typed("123456\r"), "12345.  ", 12345},
      {"letters refused, no digits is 0", typed("abc\r"), "     .  ", 0},
      {"sign only in the first cell", typed("1+2-\r"), "12   .  ", 12},
      {"below the range refused, then mended",
       typed("-3\r") + std::vector<Key>{home} + typed("7\r"), "73   .  ", 73},
      {"above the range refused, then mended",
       typed("99999.99") + std::vector<Key>{enter, home, del} + typed("\r"), "9999 .99", 9999.99},
      {"Backspace from the decimals skips the point",
       typed("12345.5") + std::vector<Key>{backspace, backspace} + typed("\r"), "1234 .  ", 1234},
      {"Tab ends like Enter", typed("5\t"), "5    .  ", 5},
  };
  for (const Case& c : cases) {
    NumberRun run = run_number_field(c.keys);
    EXPECT_EQ(run.text, c.text) << c.what;
    EXPECT_DOUBLE_EQ(run.value, c.value) << c.what;
  }
}

// Esc ends without storing a value: the value stays 3.5, while the text keeps the typed "77".
TEST(NumberField, EscLeavesTheValueAndShowsThePointInItsCell) {
  NumberRun run = run_number_field(typed("77") + std::vector<Key>{keys::esc}, 3.5);
  EXPECT_EQ(run.ended, keys::esc);
  EXPECT_DOUBLE_EQ(run.value, 3.5);
  EXPECT_EQ(run.text, "77   .  ");

  // A default NumberField after the 7-cell prompt draws five fill cells, the point in its own
  // cell, then two more fill cells.
  ScriptedDisplay d({keys::enter});
  auto w = d.display.open_window(
      {.row = 0, .col = 0, .width = 40, .height = 1, .text_attr = 0x1E, .border_attr = 0x1E});
  NumberField field{.prompt = "Price: "};
  edit_field(*w, field);
  EXPECT_TRUE(cells_are(d.keys.waits()[0], 1, 1, "Price: ░░░░░.░░", 0x1E));
}

// An optional sign and digits are read with blanks skipped, and reading stops at a later sign. So
// "1-2" gives 1, "- 4 .2" gives -4.2, and empty, blank or sign-only text gives 0.
TEST(NumberField, TextToNumber) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"   12.50", 12.5}, {"12   .5 ", 12.5}, {"     .  ", 0}, {"-", 0},
                        {"- 4 .2", -4.2},   {"1-2", 1},         {"", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(field_number(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace ventax::screen
