/*
 * Drives pick_list through a ScriptedDisplay whose keys and mouse reports are queued in advance.
 * Each run checks the returned ending, the item highlighted while the last input was awaited, and
 * whether the list window stayed open. Most cases build a fresh ListRun and list from
 * make_pick_list and run them through run_menu_list in the fixed menu_layout. The checks read the
 * screens the terminal recorded at each wait. One PickListDefinition carries its current item,
 * active flag and open window from one pick_list call into the next, which the paging and
 * close-flag tests depend on. The remaining tests cover drawing and restoring covered cells, a
 * bottom text, Alt-X, and a window too low to fit.
 */
#include "screen/pick_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/screen_test_support.h"

namespace ventax::screen {
namespace {

using testing::cells_are;
using testing::ScriptedDisplay;

// Every text is padded to 18 characters, the inside width of menu_layout, so each item fills its
// row. The letter cases pick by first character with case ignored: 'i' reaches Import even though
// "File" and "Export a file" contain an i, 'L' reaches Leave, and 'c' reaches Convert.
const std::vector<std::string> menu_texts = {"File Compression  ", "Export a file     ",
                                             "Import a file     ", "Convert v1 to v2  ",
                                             "Set Colors        ", "Leave             "};

// How a list ended, in words: "chosen 2", "help 2", "escape", "Alt-P", or the paging key's
// name.
std::string ending(const PickResult& result) {
  // Chosen and help print value, which make_pick_list numbers from 1, so the item at index 1
  // prints "chosen 2". Paging prints the name of the key that ended the list.
  switch (result.outcome) {
    case PickOutcome::chosen: return "chosen " + std::to_string(result.value);
    case PickOutcome::help: return "help " + std::to_string(result.value);
    case PickOutcome::escape: return "escape";
    case PickOutcome::alt_p: return "Alt-P";
    case PickOutcome::paging: return key_name(result.key);
    case PickOutcome::quit: return "quit";
  }
  // Reached only for an outcome outside the six enumerators, each of which returns above.
  return "?";
}

// A display over scripted keys; Alt-R stands for the settings panel, which takes one key.
struct ListRun {
  explicit ListRun(std::initializer_list<Key> script = {}) : d(script) {
    // The hook reads through d.display, so the key scripted right after Alt-R is consumed here and
    // never reaches the list.
    options.on_settings_key = [this] { d.display.read_key(); };
  }
  ScriptedDisplay d;
  PickOptions options;
  ScriptedTerminal& keys() { return d.keys; }
  const Screen& screen() const { return d.screen(); }
  // back() on an empty vector is undefined, so this is only called after a run that read at least
  // one input; the no-fit test checks waits().size() instead.
  const Screen& last_wait() const { return d.keys.waits().back(); }
};

// The list window of these tests: corner 2, 58; inside 18 x 6; items on screen rows 3 to 8.
constexpr WindowLayout menu_layout{
    .row = 2, .col = 58, .width = 18, .height = 6, .text_attr = 0x1E, .border_attr = 0x1E};

// The definition goes by reference, so its current item, active flag and window are left for the
// checks and for a following call.
std::string run_menu_list(ListRun& s, PickListDefinition& list) {
  return ending(pick_list(s.d.display, menu_layout, list, s.options));
}

// The item row (0-5) that shows the highlight on a screen, or -1; the others must be plain.
int highlighted_row(const Screen& screen, Attr text, Attr highlight) {
  // Only column 59, the first inside cell of each item row (screen rows 3-8), is read. -1 means no
  // row is lit, -2 means two rows are, and -3 means a row has some third attribute; none of these
  // values can be mistaken for a row 0-5.
  int found = -1;
  for (int item = 0; item < 6; ++item) {
    Attr attr = screen.at(3 + item, 59).attr;
    if (attr == highlight) {
      if (found >= 0) return -2;
      found = item;
    } else if (attr != text) {
      return -3;
    }
  }
  return found;
}

TEST(PickList, KeysMoveTheHighlightAndEndTheList) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string result;
    int lit;  // item highlighted while the last key was awaited
    // Only the paging keys leave the list active with its window open; every other ending closes
    // it.
    bool stays_open;
  };
  // Space has no named constant, so it is built from its character; it moves like Down.
  const Key space = key_for_char(' ');
  // Worked case "Up wraps to the last": from index 0, Up goes to index 5, so the highlight is on
  // row 5 while Enter is awaited and the result is "chosen 6". "Down on the last" goes Up to 5 and
  // then Down back to 0.
  const Case cases[] = {
      {"Enter on the first item", {keys::enter}, "chosen 1", 0, false},
      {"Down", {keys::down, keys::enter}, "chosen 2", 1, false},
      {"Right", {keys::right, keys::right, keys::enter}, "chosen 3", 2, false},
      {"Space", {space, keys::enter}, "chosen 2", 1, false},
      {"Up wraps to the last", {keys::up, keys::enter}, "chosen 6", 5, false},
      {"Left wraps to the last", {keys::left, keys::enter}, "chosen 6", 5, false},
      {"Del wraps to the last", {keys::del, keys::enter}, "chosen 6", 5, false},
      {"Down on the last wraps to the first",
       {keys::up, keys::down, keys::enter},
       "chosen 1",
       0,
       false},
      {"lower-case letter", {key_for_char('i'), keys::enter}, "chosen 3", 2, false},
      {"upper-case letter", {key_for_char('L'), keys::enter}, "chosen 6", 5, false},
      {"letter then arrow", {key_for_char('c'), keys::down, keys::enter}, "chosen 5", 4, false},
      {"letter without an item",
       {keys::down, key_for_char('z'), keys::enter},
       "chosen 2",
       1,
       false},
      {"digit without an item", {key_for_char('3'), keys::enter}, "chosen 1", 0, false},
      {"Alt letters are not letters",
       {alt_key('i'), alt_key('e'), keys::enter},
       "chosen 1",
       0,
       false},
      {"Esc", {keys::down, keys::esc}, "escape", 1, false},
      {"F1", {keys::down, keys::f1}, "help 2", 1, false},
      {"Alt-P", {keys::down, keys::alt_p}, "Alt-P", 1, false},
      {"PgUp", {keys::down, keys::page_up}, "PgUp", 1, true},
      {"PgDn", {keys::page_down}, "PgDn", 0, true},
      {"Home", {keys::home}, "Home", 0, true},
      {"End", {keys::end}, "End", 0, true},
      // The settings panel takes the next key when it is shown; either way the list goes on
      // on the same item.
      {"Alt-R", {keys::down, keys::alt_r, key_for_char('x'), keys::enter}, "chosen 2", 1, false},
      {"other keys do nothing",
       {keys::down, keys::f2, keys::tab, keys::ins, keys::enter},
       "chosen 2",
       1,
       false},
  };
  for (const Case& c : cases) {
    // A fresh ListRun and list for each case, so no highlight, window or leftover key carries from
    // one case into the next.
    ListRun s;
    s.keys().push(c.keys);
    PickListDefinition list = make_pick_list(menu_texts);
    EXPECT_EQ(run_menu_list(s, list), c.result) << c.what;
    // 0x1E is menu_layout's text attribute and 0x69 the attribute the highlighted item is drawn
    // in, the same one the drawing test checks.
    EXPECT_EQ(highlighted_row(s.last_wait(), 0x1E, 0x69), c.lit) << c.what;
    EXPECT_EQ(list.active, c.stays_open) << c.what;
    EXPECT_EQ(list.window.is_open(), c.stays_open) << c.what;
    // One window remains only when a paging key left the list open.
    EXPECT_EQ(s.d.display.open_windows(), c.stays_open ? 1 : 0) << c.what;
    // A key left over means the list ended before the case expected.
    EXPECT_EQ(s.keys().keys_left(), 0u) << c.what;
  }
}

// Key 0 marks the input as a mouse report; row and column are screen cells, not positions inside
// the window.
Input press(int row, int col) { return {0, MouseEvent{MouseEvent::Action::press, row, col}}; }
Input wheel(bool down) {
  return {0,
          MouseEvent{down ? MouseEvent::Action::wheel_down : MouseEvent::Action::wheel_up, 15, 10}};
}
Input key(Key k) { return {k, {}}; }

// The menu list's items stand on screen rows 3 to 8, inside columns 59 to 76.
TEST(PickList, PressesAndTheWheelMoveTheHighlightAndChoose) {
  struct Case {
    const char* what;
    std::vector<Input> script;
    std::string result;
    int lit;  // item highlighted while the last input was awaited
  };
  // Worked case press(6, 62): screen row 6 minus the first item row 3 gives index 3, so "chosen
  // 4". In the do-nothing case, rows 2 and 9 are the frame, columns 58 and 77 the side borders,
  // and (15, 62) and (0, 0) lie outside the window. The wheel does not wrap: after Up has wrapped
  // to index 5, wheel down stays there.
  const Case cases[] = {
      {"a press highlights, Enter chooses", {press(6, 62), key(keys::enter)}, "chosen 4", 3},
      {"a second press on the item chooses it", {press(6, 62), press(6, 76)}, "chosen 4", 3},
      {"a press on the highlighted item chooses it at once", {press(3, 59)}, "chosen 1", 0},
      {"a press then F1 gives help on the pressed item",
       {press(8, 70), key(keys::f1)},
       "help 6",
       5},
      {"a press on another item moves on, the next one chooses",
       {press(4, 60), press(7, 60), press(7, 60)},
       "chosen 5",
       4},
      {"presses on the border and beside the list do nothing",
       {press(2, 60), press(6, 58), press(6, 77), press(9, 60), press(15, 62), press(0, 0),
        key(keys::enter)},
       "chosen 1",
       0},
      {"the wheel moves down and up",
       {wheel(true), wheel(true), wheel(false), key(keys::enter)},
       "chosen 2",
       1},
      {"the wheel stops at the first item", {wheel(false), key(keys::enter)}, "chosen 1", 0},
      {"the wheel stops at the last item where Down wraps",
       {key(keys::up), wheel(true), key(keys::enter)},
       "chosen 6",
       5},
      {"keys go on after the mouse",
       {press(5, 60), key(keys::down), key(keys::enter)},
       "chosen 4",
       3},
  };
  for (const Case& c : cases) {
    // Labels every failure in this iteration with the case name.
    SCOPED_TRACE(c.what);
    ListRun s;
    s.keys().push(c.script);
    PickListDefinition list = make_pick_list(menu_texts);
    EXPECT_EQ(run_menu_list(s, list), c.result);
    EXPECT_EQ(highlighted_row(s.last_wait(), 0x1E, 0x69), c.lit);
    EXPECT_EQ(s.keys().keys_left(), 0u);
  }
}

// Items that share a row are told apart by column: a press takes the last item starting at or
// before it, or the row's leftmost item when it lies before all of them. Items outside the
// selectable range take no press and stop the wheel.
TEST(PickList, APressFindsItsItemByColumnAndOnlyAmongTheSelectable) {
  PickListDefinition list;
  // The title at index 0 lies outside first..last, and "One" and "Two" share list row 1 at columns
  // 4 and 10. "chosen" prints each item's value field.
  list.items = {{.row = 0, .column = 0, .text = "Title", .value = 9},
                {.row = 1, .column = 4, .text = "One", .value = 1},
                {.row = 1, .column = 10, .text = "Two", .value = 2},
                {.row = 2, .column = 4, .text = "Three", .value = 3}};
  // first and last are indices into items, so only items 1 to 3 can take the highlight.
  list.first = 1;
  list.last = 3;
  // Inside from screen row 3, column 59.
  struct Case {
    const char* what;
    std::vector<Input> script;
    std::string result;
  };
  // Inside coordinates start at screen (3, 59). Worked cases: press(4, 69) is list row 1 column
  // 10, exactly "Two", and press(4, 75) at column 16 is still past 10, so "Two" is chosen.
  // press(4, 67) is column 8, past "One" at 4 but before 10, so it goes to "One". press(4, 59) is
  // column 0, before both, so it takes the leftmost item. press(3, 59) hits the title row and
  // changes nothing.
  const Case cases[] = {
      {"before the row's first item: that item",
       {press(5, 60), press(4, 59), key(keys::enter)},
       "chosen 1"},
      {"on the second item", {press(4, 69), press(4, 75)}, "chosen 2"},
      {"between the two: the first", {press(5, 60), press(4, 67), key(keys::enter)}, "chosen 1"},
      {"the unselectable row", {press(3, 59), key(keys::enter)}, "chosen 1"},
      {"the wheel stops at the first selectable", {wheel(false), key(keys::enter)}, "chosen 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListRun s;
    s.keys().push(c.script);
    // The definition is shared across cases, so active is cleared before each run; the paging test
    // shows that an active list is taken as already open.
    list.active = false;
    EXPECT_EQ(run_menu_list(s, list), c.result);
    EXPECT_EQ(s.keys().keys_left(), 0u);
  }
}

TEST(PickList, DrawsItsItemsAndPutsBackWhatItCoveredWhenItCloses) {
  ListRun s({keys::down, keys::down, keys::enter});
  // A full-screen window beneath the list, each inside row filled with one letter by row number.
  // Any covered cell the list fails to restore then differs from before.
  auto below = s.d.display.open_window(
      {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = 0x17, .border_attr = 0x17});
  for (int row = 0; row < 23; ++row) below->write(row, 0, std::string(78, 'a' + row % 26));
  const Screen before = s.screen();

  PickListDefinition list = make_pick_list(menu_texts);
  EXPECT_EQ(run_menu_list(s, list), "chosen 3");

  // waits()[0] is the screen while the first Down was awaited: the frame at corner (2, 58), items
  // on rows 3-8, and the first item lit.
  const Screen& first = s.keys().waits()[0];
  EXPECT_TRUE(cells_are(first, 2, 58, "╔══════════════════╗", 0x1E));
  EXPECT_TRUE(cells_are(first, 3, 58, "║", 0x1E));
  EXPECT_TRUE(cells_are(first, 3, 59, "File Compression  ", 0x69));
  EXPECT_TRUE(cells_are(first, 3, 77, "║", 0x1E));
  EXPECT_TRUE(cells_are(first, 4, 59, "Export a file     ", 0x1E));
  EXPECT_TRUE(cells_are(first, 8, 59, "Leave             ", 0x1E));
  EXPECT_TRUE(cells_are(first, 9, 58, "╚══════════════════╝", 0x1E));
  // below writes in its own inside coordinates, which begin at screen (1, 1), so screen row 5
  // holds inside row 4's letter, 'a' + 4 = 'e'.
  EXPECT_TRUE(cells_are(first, 5, 78, "e", 0x17));  // just right of the frame
  EXPECT_TRUE(cells_are(s.last_wait(), 5, 59, "Import a file     ", 0x69));
  EXPECT_TRUE(cells_are(s.last_wait(), 3, 59, "File Compression  ", 0x1E));

  // Once Enter closes the list, the whole screen compares equal to the picture taken before it
  // opened.
  EXPECT_EQ(s.screen(), before);
  // current is zero-based: two Downs from index 0 leave 2, reported as "chosen 3".
  EXPECT_EQ(list.current, 2);
}

TEST(PickList, AfterAPagingKeyTheNextCallGoesOnInTheOpenWindowOnTheFirstItem) {
  // Down, Down and PgDn end the first call; Down and F1 are read by the second.
  ListRun s({keys::down, keys::down, keys::page_down, keys::down, keys::f1});
  PickListDefinition list = make_pick_list(menu_texts);
  EXPECT_EQ(run_menu_list(s, list), "PgDn");
  EXPECT_EQ(s.d.display.open_windows(), 1);
  // After PgDn the window stays drawn, with the highlight where the two Downs left it.
  EXPECT_EQ(highlighted_row(s.screen(), 0x1E, 0x69), 2);  // as it was left
  // A marker on the open window's bottom border, which shows the second call draws into this
  // window rather than a new one.
  list.window.set_bottom_text("MARK");

  EXPECT_EQ(run_menu_list(s, list), "help 2");
  // waits()[3] is the screen as the second call awaited its first key: the marker is still on
  // border row 9, and the highlight has gone back to index 0.
  EXPECT_TRUE(testing::text_is(s.keys().waits()[3], 9, 66, "MARK"));  // the same window
  EXPECT_EQ(highlighted_row(s.keys().waits()[3], 0x1E, 0x69), 0);
  // The second call's Down moved to index 1, so F1 reports "help 2" and the list closes.
  EXPECT_EQ(list.current, 1);
  EXPECT_FALSE(list.active);
  EXPECT_EQ(s.d.display.open_windows(), 0);
}

TEST(PickList, WithoutTheCloseFlagEnterLeavesTheWindowOpen) {
  ListRun s({keys::down, keys::enter, keys::alt_p});
  s.options.close_on_enter = false;
  PickListDefinition list = make_pick_list(menu_texts);
  EXPECT_EQ(run_menu_list(s, list), "chosen 2");
  // Enter still returns "chosen 2", but the list stays active, so the next call goes on in the
  // same window.
  EXPECT_TRUE(list.active);
  EXPECT_EQ(list.current, 1);
  // Alt-P closes it whatever the flag.
  EXPECT_EQ(run_menu_list(s, list), "Alt-P");
  EXPECT_FALSE(list.active);
  EXPECT_EQ(s.d.display.open_windows(), 0);
}

// The list never ends the program: Alt-X comes back as a result for its caller, the window
// left as it was.
TEST(PickList, AltXIsAResultForTheCaller) {
  ListRun s({keys::down, keys::alt_x});
  PickListDefinition list = make_pick_list(menu_texts);
  EXPECT_EQ(run_menu_list(s, list), "quit");
  EXPECT_EQ(s.keys().keys_left(), 0u);
  EXPECT_EQ(s.d.display.open_windows(), 1);
  // After quit the window is still drawn, with the highlight where Down left it.
  EXPECT_EQ(highlighted_row(s.screen(), 0x1E, reversed(0x1E)), 1);
}

TEST(PickList, ABottomTextStandsCentredOnTheBorderInTheHighlight) {
  ListRun s({keys::esc});
  s.options.bottom_text = "[ Pick An Ascii Database Format ]";
  // Two items in a wider, taller window than menu_layout.
  PickListDefinition list = make_pick_list({"1 one", "2 two"});
  EXPECT_EQ(
      ending(pick_list(
          s.d.display,
          {.row = 1, .col = 7, .width = 65, .height = 8, .text_attr = 0x1E, .border_attr = 0x1E},
          list, s.options)),
      "escape");
  // 33 characters centred on 65 cells: 16 cells of border before them.
  EXPECT_TRUE(cells_are(s.last_wait(), 10, 7, "╚════════════════", 0x1E));
  // The bottom border is on row 1 + 8 + 1 = 10. The text spans columns 24-56 in the highlight, and
  // the other 16 border cells fill 57-72 before the corner at 7 + 65 + 1 = 73.
  EXPECT_TRUE(cells_are(s.last_wait(), 10, 24, "[ Pick An Ascii Database Format ]", 0x69));
  EXPECT_TRUE(cells_are(s.last_wait(), 10, 57, "════════════════╝", 0x1E));
}

TEST(PickList, AWindowThatDoesNotFitEndsLikeEsc) {
  ListRun s;
  PickListDefinition list = make_pick_list(menu_texts);
  WindowLayout low = menu_layout;
  // An inside 6 rows high starting here puts the bottom border on row 20 + 6 + 1 = 27, so the
  // window does not fit.
  low.row = 20;
  EXPECT_EQ(ending(pick_list(s.d.display, low, list, s.options)), "escape");
  EXPECT_FALSE(list.active);
  // No wait was recorded: the list returned before reading any input, so the empty script was
  // never touched.
  EXPECT_EQ(s.keys().waits().size(), 0u);
}

}  // namespace
}  // namespace ventax::screen
