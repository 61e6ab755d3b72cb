/*
 * Tests the colour editor in two parts. edit_color_entry edits one foreground or background word,
 * turned by arrows or the wheel and ended by Enter, a press on its row, or ^. edit_colors steps
 * through all six entries and then saves or, on Esc, abandons. Each test builds a TestApp with
 * scripted input, opens the full-screen main window as the menu does, and loads sample_record. It
 * then checks the screens recorded at each wait, the stored words and the VENTREL.INI bytes in a
 * scratch directory. Foregrounds turn through sixteen names, the colour word plus an intensity of
 * 8; backgrounds turn through eight.
 */
#include "shell/color_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/test_app.h"
#include "support/sample_settings.h"

namespace ventax::shell {
namespace {

using screen::Key;
using screen::testing::cells_are;
using screen::testing::text_is;
using testing::InScratchDir;
using testing::TestApp;
namespace keys = screen::keys;

// Ends an entry as skipped: the colour word keeps its stored value, while any intensity the arrows
// already set stays.
constexpr Key caret = 0x075E;  // '^'
// The main window's attribute; entry names and the cleared inside are drawn in it.
constexpr screen::Attr main_attr = 0x17;

// A record whose every byte differs from its neighbours, with valid colours: main white on
// blue (bright), help bright red on black, highlight black on cyan.
SettingsRecord sample_record() {
  SettingsRecord record;
  const std::string pattern = ventax::testing::patterned_settings();
  // The pattern fills every byte before the nine colour words are set, so any other byte a save
  // disturbs shows in the file comparison.
  std::copy(pattern.begin(), pattern.end(), record.bytes.begin());
  const std::map<Setting, int> colours = {
      {Setting::main_foreground, 7},      {Setting::main_background, 1},
      {Setting::main_intensity, 8},       {Setting::help_foreground, 4},
      {Setting::help_background, 0},      {Setting::help_intensity, 8},
      {Setting::highlight_foreground, 0}, {Setting::highlight_background, 3},
      {Setting::highlight_intensity, 0}};
  for (auto [field, value] : colours) record.set(field, static_cast<std::int16_t>(value));
  return record;
}

// The main window as the menu opens it: the whole screen, inside 78 x 23.
void open_main_window(TestApp& t) {
  t.app.main_window = *t.d.display.open_window({.row = 0,
                                                .col = 0,
                                                .width = 78,
                                                .height = 23,
                                                .text_attr = main_attr,
                                                .border_attr = main_attr});
  // Window row 12 is screen row 13, which the first wait finds blank, so the editor clears the
  // inside.
  t.app.main_window.write(12, 10, "the opening picture");
}

std::string file_bytes(const SettingsRecord& record) {
  return std::string(record.bytes.begin(), record.bytes.end());
}

struct EntryCase {
  const char* what;
  Setting word;
  bool foreground;
  int value;
  int intensity;  // of the word's set
  std::vector<Key> keys;
  const char* first_name;  // shown when the first key is awaited
  const char* last_name;   // shown at the end
  EntryEnd result;
  int stored_value;
  int stored_intensity;
};

// Runs the entry of `c.word` from its value and intensity on the scripted input, and checks how
// it ends, the name it shows at the end (and at the first wait, when given) and what it stores.
template <typename Case, typename Script>
void expect_entry(const Case& c, const Script& script, const char* first_name = nullptr) {
  SCOPED_TRACE(c.what);
  TestApp t;
  t.d.keys.push(script);
  open_main_window(t);
  // Colour sets are six words long with intensity at offset 4: word / 6 * 6 finds the set's first
  // word. For example, word 7 gives 6 + 4 = 10.
  const Setting intensity = static_cast<Setting>(static_cast<std::size_t>(c.word) / 6 * 6 + 4);
  t.app.settings.set(c.word, static_cast<std::int16_t>(c.value));
  t.app.settings.set(intensity, static_cast<std::int16_t>(c.intensity));

  // Window row 4 is screen row 5, where the name is read at column 36.
  EXPECT_EQ(edit_color_entry(t.app, 4, c.word, c.foreground), c.result);
  EXPECT_EQ(t.d.keys.keys_left(), 0u);
  if (first_name != nullptr) {
    // at_key(0) is the screen while the first key was awaited.
    EXPECT_TRUE(cells_are(t.at_key(0), 5, 36, first_name, main_attr));
  }
  EXPECT_TRUE(cells_are(t.screen(), 5, 36, c.last_name, main_attr));
  EXPECT_EQ(t.app.settings.get(c.word), c.stored_value);
  EXPECT_EQ(t.app.settings.get(intensity), c.stored_intensity);
}

TEST(ColorEditor, EntryKeys) {
  const Key right = keys::right, left = keys::left, enter = keys::enter;
  // Worked values: 0x5A5A has low bits 2, so it starts on Green and Enter stores 2. In two's
  // complement -3 has low bits 5, which with intensity 8 is Light Magenta, and 5 is stored. In the
  // ^ case, three Rights from Brown pass White into Gray, the first bright name, so the intensity
  // word is 8 before ^ keeps the colour word at 6.
  const EntryCase cases[] = {
      {"right from bright white wraps to black",
       Setting::main_foreground,
       true,
       7,
       8,
       {right, enter},
       "Bright White ",
       "Black        ",
       EntryEnd::accepted,
       0,
       0},
      {"left from black goes to bright white",
       Setting::help_foreground,
       true,
       0,
       0,
       {left, enter},
       "Black        ",
       "Bright White ",
       EntryEnd::accepted,
       7,
       8},
      {"left on a background black gives white",
       Setting::main_background,
       false,
       0,
       0,
       {left, enter},
       "Black        ",
       "White        ",
       EntryEnd::accepted,
       7,
       0},
      {"right on a background white gives black",
       Setting::help_background,
       false,
       7,
       0,
       {right, enter},
       "White        ",
       "Black        ",
       EntryEnd::accepted,
       0,
       0},
      {"foreground 4 with intensity 8 starts bright",
       Setting::help_foreground,
       true,
       4,
       8,
       {enter},
       "Bright Red   ",
       "Bright Red   ",
       EntryEnd::accepted,
       4,
       8},
      {"any other intensity starts plain",
       Setting::help_foreground,
       true,
       4,
       9,
       {enter},
       "Red          ",
       "Red          ",
       EntryEnd::accepted,
       4,
       9},
      {"the arrows set the intensity at once; ^ skips the colour word",
       Setting::main_foreground,
       true,
       6,
       0,
       {right, right, right, caret},
       "Brown        ",
       "Light Blue   ",
       EntryEnd::skipped,
       6,
       8},
      {"other keys do nothing",
       Setting::highlight_background,
       false,
       3,
       0,
       {keys::up, keys::down, keys::tab, keys::shift_tab, keys::f3, keys::home, keys::alt_x,
        screen::key_for_char('a'), screen::key_for_char(' '), enter},
       "Cyan         ",
       "Cyan         ",
       EntryEnd::accepted,
       3,
       0},
      {"a word outside 0-7 starts on its low three bits",
       Setting::main_background,
       false,
       0x5A5A,
       0,
       {enter},
       "Green        ",
       "Green        ",
       EntryEnd::accepted,
       2,
       0},
      {"a negative foreground too",
       Setting::main_foreground,
       true,
       -3,
       8,
       {enter},
       "Light Magenta",
       "Light Magenta",
       EntryEnd::accepted,
       5,
       8},
  };
  for (const EntryCase& c : cases) expect_entry(c, c.keys, c.first_name);
}

// Mouse reports at screen cells; the entry under test stands at row 4 of the main window, which
// is screen row 5.
screen::Input press(int row, int col) {
  return {0, screen::MouseEvent{screen::MouseEvent::Action::press, row, col}};
}
screen::Input wheel(bool down) {
  using Action = screen::MouseEvent::Action;
  // Away from the entry row, so these cases show the wheel turns names wherever the pointer is.
  return {0, screen::MouseEvent{down ? Action::wheel_down : Action::wheel_up, 12, 40}};
}
screen::Input key(Key k) { return {k, {}}; }

TEST(ColorEditor, TheWheelTurnsTheNamesWithoutWrappingAndAPressOnTheRowAccepts) {
  struct MouseCase {
    const char* what;
    Setting word;
    bool foreground;
    int value, intensity;
    std::vector<screen::Input> script;
    const char* last_name;
    EntryEnd result;
    int stored_value, stored_intensity;
  };
  // Worked cases: from 15 (Bright White), wheel down stays and two wheel ups give 13, Light
  // Magenta, stored as 5 with intensity 8. From Black, wheel up stays and eight wheel downs reach
  // Gray, stored as 0 with intensity 8. Presses on rows 4, 6 and 24, and on columns 0 and 79, are
  // off the entry; column 78 is the last inside cell and accepts.
  const MouseCase cases[] = {
      {"up from bright white, down stops at it",
       Setting::main_foreground,
       true,
       7,
       8,
       {wheel(true), wheel(false), wheel(false), press(5, 40)},
       "Light Magenta",
       EntryEnd::accepted,
       5,
       8},
      {"down from black into the bright names sets the intensity; presses off the row do nothing",
       Setting::help_foreground,
       true,
       0,
       0,
       {wheel(false), wheel(true), wheel(true), wheel(true), wheel(true), wheel(true), wheel(true),
        wheel(true), wheel(true), press(4, 40), press(6, 40), press(5, 0), press(5, 79),
        press(24, 40), press(5, 78)},
       "Gray         ",
       EntryEnd::accepted,
       0,
       8},
      {"a background stops at white",
       Setting::main_background,
       false,
       6,
       0,
       {wheel(true), wheel(true), wheel(true), press(5, 1)},
       "White        ",
       EntryEnd::accepted,
       7,
       0},
      {"the wheel then keys: Left, then ^ keeps the colour word",
       Setting::highlight_foreground,
       true,
       7,
       0,
       {wheel(true), wheel(true), key(keys::left), key(caret)},
       "Gray         ",
       EntryEnd::skipped,
       7,
       8},
  };
  for (const MouseCase& c : cases) expect_entry(c, c.script);
}

// Two presses on the first entry's row (a double click) accept that entry only: the second
// lands on a row whose entry is done.
TEST(ColorEditor, ADoubleClickAcceptsOneEntry) {
  InScratchDir scratch;
  // 724 bytes of one repeated value, so an untouched file is easy to tell.
  const std::string before(724, '\x11');
  scratch.dir.write("VENTREL.INI", before);
  TestApp t;
  // Both presses land on screen row 3: the first accepts entry 1, the second finds that entry done
  // and does nothing, and Esc ends entry 2.
  t.d.keys.push({press(3, 50), press(3, 50), key(keys::esc)});
  t.app.settings = sample_record();
  open_main_window(t);
  edit_colors(t.app);

  EXPECT_EQ(t.d.keys.keys_left(), 0u);
  const screen::Screen& at_esc = t.last_wait();
  // The second label is shown and row 5 is still blank, so the second press did not also accept
  // entry 2.
  EXPECT_TRUE(cells_are(at_esc, 4, 2, "2. Main Screen Background:", main_attr));
  EXPECT_TRUE(text_is(at_esc, 5, 1, std::string(78, ' ')));
  EXPECT_EQ(scratch.dir.read("VENTREL.INI"), before);
}

TEST(ColorEditor, ShowsTheEntriesOneAfterAnotherAndSavesTheSameValuesAfterSixEnters) {
  InScratchDir scratch;
  TestApp t({keys::enter, keys::enter, keys::enter, keys::enter, keys::enter, keys::enter});
  t.app.settings = sample_record();
  t.app.settings_as_read = sample_record();
  scratch.dir.write("VENTREL.INI", file_bytes(sample_record()));
  open_main_window(t);
  edit_colors(t.app);

  // While the first key is awaited, the instruction line is on screen row 20 and only the first
  // label is shown.
  const screen::Screen& first = t.at_key(0);
  EXPECT_TRUE(cells_are(
      first, 20, 1, "                       → and ← To Change, ←┘ to Accept                       ",
      main_attr));
  EXPECT_TRUE(cells_are(first, 3, 1, " 1. Main Screen Foreground:", main_attr));
  EXPECT_TRUE(cells_are(first, 3, 36, "Bright White ", main_attr));
  EXPECT_TRUE(text_is(first, 4, 1, std::string(78, ' ')));   // the next label is not shown yet
  EXPECT_TRUE(text_is(first, 13, 1, std::string(78, ' ')));  // the inside was cleared

  const char* labels[] = {"1. Main Screen Foreground:",    "2. Main Screen Background:",
                          "3. Help Screen Foreground:",    "4. Help Screen Background:",
                          "5. Hilighted Text Foreground:", "6. Hilighted Text Background:"};
  const char* names[] = {"Bright White ", "Blue         ", "Bright Red   ",
                         "Black        ", "Black        ", "Cyan         "};
  // While entry n's key is awaited, labels 1 to n and their names stand on rows 3 to n + 2, the
  // earlier ones staying on screen.
  for (int entry = 0; entry < 6; ++entry) {
    SCOPED_TRACE(labels[entry]);
    const screen::Screen& shown = t.at_key(entry);
    for (int earlier = 0; earlier <= entry; ++earlier) {
      EXPECT_TRUE(cells_are(shown, 3 + earlier, 2, labels[earlier], main_attr));
      EXPECT_TRUE(cells_are(shown, 3 + earlier, 36, names[earlier], main_attr));
    }
  }
  // The file is written under the name the program finds it by, with the same bytes.
  EXPECT_EQ(scratch.dir.names(), std::vector<std::string>{"VENTREL.INI"});
  EXPECT_EQ(scratch.dir.read("VENTREL.INI"), file_bytes(sample_record()));
  // 0x1F is background 1 in the high nibble and foreground 7 + intensity 8 = 15 in the low one,
  // from sample_record's main colours.
  EXPECT_EQ(screen_attribute(t.app.colours), 0x1F);  // the saved main colours are the screen's now
  EXPECT_EQ(t.app.main_window.text_attr(), 0x1F);
}

TEST(ColorEditor, ChangesAndSkipsAreSavedAfterTheSixthEntry) {
  InScratchDir scratch;
  // Entry by entry: Right and Enter; ^; four Rights and ^; Right and Enter; ^; two Lefts and
  // Enter.
  TestApp t({keys::right, keys::enter, caret, keys::right, keys::right, keys::right, keys::right,
             caret, keys::right, keys::enter, caret, keys::left, keys::left, keys::enter});
  t.app.settings = sample_record();
  open_main_window(t);
  edit_colors(t.app);

  SettingsRecord expected = sample_record();
  expected.set(Setting::main_foreground, 0);  // Right from bright white: black
  expected.set(Setting::main_intensity, 0);
  expected.set(Setting::help_intensity, 0);   // Right four times from bright red: black, skipped
  expected.set(Setting::help_background, 1);  // Right from black
  expected.set(Setting::highlight_background, 1);  // Left twice from cyan
  // Only the five words set above may differ from sample_record; every patterned byte must come
  // back unchanged.
  EXPECT_EQ(scratch.dir.read(settings_file_name), file_bytes(expected));
}

TEST(ColorEditor, EscOnTheFourthEntrySavesNothingAndTakesTheNewMainColours) {
  InScratchDir scratch;
  const std::string before(724, '\x11');
  scratch.dir.write("ventrel.ini", before);
  // Entry 1 goes Left from 15 to 14, entry 2 goes Right from Blue to 2, entry 3 is accepted as it
  // stands, and Esc ends entry 4.
  TestApp t({keys::left, keys::enter, keys::right, keys::enter, keys::enter, keys::esc});
  t.app.settings = sample_record();
  // Starting from main_attr, so the later 0x2E can only come from the editor.
  t.app.window_attribute = main_attr;
  open_main_window(t);
  edit_colors(t.app);

  EXPECT_EQ(scratch.dir.read("ventrel.ini"), before);
  // Main colours now: foreground 6 (left from bright white: yellow, intensity 8), background 2.
  EXPECT_EQ(t.app.window_attribute, 0x2E);
  EXPECT_EQ(t.app.main_window.text_attr(), 0x2E);
  // Every inside row, 1 to 23, is repainted blank in the new attribute.
  for (int row = 1; row <= 23; ++row) {
    EXPECT_TRUE(cells_are(t.screen(), row, 1, std::string(78, ' '), 0x2E));
  }
  EXPECT_TRUE(cells_are(t.screen(), 0, 0, "╔", main_attr));  // the border keeps its colours
}

}  // namespace
}  // namespace ventax::shell
