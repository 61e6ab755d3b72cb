#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>
#include <vector>

#include "shell/main_window.h"
#include "shell/test_app.h"

namespace ventax::shell {
namespace {

using screen::Key;
using screen::key_for_char;
using screen::testing::cells_are;
using screen::testing::text_is;
using testing::ending_of;
using testing::ScriptedApp;
namespace keys = screen::keys;

constexpr screen::Attr main_attr = 0x1E;
constexpr screen::Attr lit_attr = 0x69;

std::string repeat(std::string_view utf8, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += utf8;
  return out;
}

const std::string bar = "      " + repeat("░", 5) + repeat("▒", 3) + repeat("▓", 2) +
                        repeat("█", 44) + repeat("▓", 2) + repeat("▒", 3) + repeat("░", 5);
const std::string sides = "      ░░░░░▒▒▒▓▓█" + std::string(42, ' ') + "█▓▓▒▒▒░░░░░";

// The menu as the tests see it: every other test reads the table, which the first test holds to
// the original's menu.
std::span<const MenuEntry> entries() { return menu_entries(); }
int entry_count() { return static_cast<int>(menu_entries().size()); }
int last_entry() { return entry_count() - 1; }
// The screen cell of entry k's label.
int entry_row(int k) { return menu_list_layout().row + 1 + k; }
int entry_col() { return menu_list_layout().col + 1; }
// The entry whose label begins with this letter.
int entry_of(char letter) {
  for (int k = 0; k < entry_count(); ++k) {
    if (entries()[static_cast<std::size_t>(k)].label[0] == letter) return k;
  }
  return -1;
}
const MenuEntry& entry(int k) { return entries()[static_cast<std::size_t>(k)]; }

// Runs the menu on the keys, then Esc; the menu must end through the error exit with 0.
void run_menu(ScriptedApp& s, const std::vector<Key>& keys) {
  s.keys().push(keys);
  s.keys().push(keys::esc);
  auto end = ending_of([&] { main_menu(s.app, 0); });
  ASSERT_TRUE(end) << "the menu returned";
  EXPECT_EQ(end->status, 0);
  EXPECT_TRUE(end->error_exit);
}

// The menu entry highlighted on a screen: every entry's text in place, exactly one in the
// highlight and the others in the main colours; -1 otherwise.
int lit_entry(const screen::Screen& screen) {
  int found = -1;
  for (int k = 0; k < entry_count(); ++k) {
    screen::Attr attr = screen.at(entry_row(k), entry_col()).attr;
    if (!cells_are(screen, entry_row(k), entry_col(), entry(k).label, attr)) return -1;
    if (attr == lit_attr && found < 0) {
      found = k;
    } else if (attr != main_attr) {
      return -1;
    }
  }
  return found;
}

// The top border of the 52-wide help window with a title centred on it.
std::string help_border(std::string_view title) {
  int length = static_cast<int>(title.size());
  int before = (52 - length) / 2;
  return "╔" + repeat("═", before) + std::string(title) + repeat("═", 52 - before - length) + "╗";
}

std::string padded(std::string line, std::size_t width) {
  line.resize(width, ' ');
  return line;
}

// The table says what the original's menu says: its six entries in their order, each with its
// help, and where the list and the help window stand. Entries may be added; these stay.
TEST(MainMenu, TheTableHoldsTheOriginalsEntriesAndPlaces) {
  struct Original {
    const char* label;
    const char* title;
    std::vector<std::string> lines;
  };
  const Original originals[] = {
      {"File Compression  ",
       "[ Compress ]",
       {"Compresses an ascii file created in a word processor",
        "or text editor, or imported by VENTAX into a file",
        "readable by VENTREL.  Same as -c flag."}},
      {"Export a file     ",
       "[ Export a file ]",
       {"Converts a compressed \"catalog file\" to an ascii ",
        "delimited file with an .ASC extension."}},
      {"Import a file     ",
       "[ Import a file ]",
       {"Converts an ascii delimited file to an ascii text ",
        "file that you may compress using VENTREL's -c flag."}},
      {"Convert v1 to v2  ",
       "[ Convert ]",
       {"Converts an ascii text file formatted for Version",
        "1.0 or 1.1 to Version 2 format. You must then ",
        "call VENTAX with the -c option to compress it."}},
      {"Set Colors        ", "[ Colors ]", {"Change the colors in VENTRELLO-SHOWKIT"}},
      {"Leave             ", "[ Leave ]", {"Return to DOS."}},
  };
  int previous = -1;
  for (const Original& original : originals) {
    int found = -1;
    for (int k = 0; k < entry_count(); ++k) {
      if (std::string_view(entry(k).label) == original.label) found = k;
    }
    ASSERT_GT(found, previous) << original.label;
    previous = found;
    EXPECT_STREQ(entry(found).help_title, original.title);
    std::vector<std::string> lines;
    for (const char* line : entry(found).help_lines) {
      if (line != nullptr) lines.emplace_back(line);
    }
    EXPECT_EQ(lines, original.lines) << original.label;
  }
  const screen::WindowLayout list = menu_list_layout();
  EXPECT_EQ(std::vector<int>({list.row, list.col, list.width}), std::vector<int>({2, 58, 18}));
  EXPECT_EQ(list.height, entry_count());
  const screen::WindowLayout help = menu_help_layout();
  EXPECT_EQ(std::vector<int>({help.row, help.col, help.width, help.height}),
            std::vector<int>({2, 2, 52, 6}));
}

TEST(MainMenu, FirstPictureShowsMainWindowSplashHelpAndList) {
  ScriptedApp s;
  run_menu(s, {});
  ASSERT_EQ(s.keys().waits().size(), 1u);
  const screen::Screen& first = s.last_wait();

  // The main window: title centred on the top border, all in the main colours.
  EXPECT_TRUE(
      cells_are(first, 0, 0,
                "╔" + repeat("═", 23) + "[ VENTRELLO-SHOWKIT Companion ]" + repeat("═", 24) + "╗",
                main_attr));
  EXPECT_TRUE(cells_are(first, 24, 0, "╚" + repeat("═", 78) + "╝", main_attr));
  for (int row : {1, 10, 23}) {
    EXPECT_TRUE(cells_are(first, row, 0, "║", main_attr));
    EXPECT_TRUE(cells_are(first, row, 79, "║", main_attr));
  }
  // Row 10 of the screen is blank beside the list.
  EXPECT_TRUE(cells_are(first, 10, 1, std::string(menu_list_layout().col - 1, ' '), main_attr));

  // The opening picture, inside rows 10-14 and 17-19 (screen rows 11-15, 18-20).
  EXPECT_TRUE(cells_are(first, 11, 1, bar + "        ", main_attr));
  EXPECT_TRUE(cells_are(first, 12, 1, sides, main_attr));
  EXPECT_TRUE(cells_are(first, 13, 1,
                        "      ░░░░░▒▒▒▓▓█       VENTRELLO-SHOWKIT COMPANION        █▓▓▒▒▒░░░░░",
                        main_attr));
  EXPECT_TRUE(cells_are(first, 14, 1, sides, main_attr));
  EXPECT_TRUE(cells_are(first, 15, 1, bar, main_attr));
  EXPECT_TRUE(cells_are(first, 16, 1, std::string(78, ' '), main_attr));
  EXPECT_TRUE(cells_are(first, 18, 1, bar + " ", main_attr));
  EXPECT_TRUE(cells_are(
      first, 19, 1, "                    The Tool To Help You Make Catalogs" + std::string(24, ' '),
      main_attr));
  EXPECT_TRUE(cells_are(first, 20, 1, bar + " ", main_attr));

  // The help window with the first entry's help: its title, then its lines on rows 1 to 3.
  const screen::WindowLayout help = menu_help_layout();
  EXPECT_EQ(help_border("[ Compress ]"),
            "╔" + repeat("═", 20) + "[ Compress ]" + repeat("═", 20) + "╗");
  EXPECT_TRUE(cells_are(first, help.row, help.col, help_border(entry(0).help_title), main_attr));
  EXPECT_TRUE(
      cells_are(first, help.row + 1, help.col, "║" + std::string(52, ' ') + "║", main_attr));
  for (int line = 0; line < 3; ++line) {
    const char* text = entry(0).help_lines[static_cast<std::size_t>(line)];
    EXPECT_TRUE(cells_are(first, help.row + 2 + line, help.col + 1, padded(text ? text : "", 52),
                          main_attr));
  }
  EXPECT_TRUE(cells_are(first, help.row + 5, help.col + 1, std::string(52, ' '), main_attr));
  EXPECT_TRUE(cells_are(first, help.row + 7, help.col, "╚" + repeat("═", 52) + "╝", main_attr));

  // The list, one row per entry, the first entry highlighted.
  const screen::WindowLayout list = menu_list_layout();
  EXPECT_TRUE(cells_are(first, list.row, list.col, "╔" + repeat("═", 18) + "╗", main_attr));
  EXPECT_EQ(lit_entry(first), 0);
  EXPECT_TRUE(cells_are(first, list.row + list.height + 1, list.col, "╚" + repeat("═", 18) + "╝",
                        main_attr));
  EXPECT_EQ(s.app.window_attribute, main_attr);
}

TEST(MainMenu, KeysMoveTheHighlightAndTheHelpFollows) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int lit;
  };
  const Case cases[] = {
      {"Down", {keys::down}, 1},
      {"Up from the first", {keys::up}, last_entry()},
      {"Up then Down", {keys::up, keys::down}, 0},
      {"letter i", {key_for_char('i')}, entry_of('I')},
      {"letter c, then Down", {key_for_char('c'), keys::down}, entry_of('C') + 1},
      {"F1 brings the menu back on its first entry", {keys::down, keys::down, keys::f1}, 0},
      {"PgDn too", {keys::down, keys::page_down}, 0},
      {"Alt-P too", {keys::up, keys::alt_p}, 0},
      {"Alt-R keeps the entry",
       {keys::down, keys::down, keys::down, keys::alt_r, key_for_char('x')},
       3},
  };
  const screen::WindowLayout help = menu_help_layout();
  for (const Case& c : cases) {
    ScriptedApp s;
    run_menu(s, c.keys);
    const screen::Screen& screen = s.last_wait();
    ASSERT_GE(c.lit, 0) << c.what;
    EXPECT_EQ(lit_entry(screen), c.lit) << c.what << "\n" << screen.dump();
    EXPECT_TRUE(
        cells_are(screen, help.row, help.col, help_border(entry(c.lit).help_title), main_attr))
        << c.what;
    EXPECT_TRUE(
        cells_are(screen, help.row + 2, help.col + 1, entry(c.lit).help_lines[0], main_attr))
        << c.what;
    EXPECT_TRUE(text_is(screen, 0, 19, "═════[ VENTRELLO-SHOWKIT Companion ]═════")) << c.what;
  }
}

// Each entry's help replaces the one before whole: the longest title and lines first, then
// the entry's, and no cell of the first is left.
TEST(MainMenu, ItemHelpReplacesTitleAndLinesWhole) {
  ScriptedApp s;
  screen::WindowLayout layout = menu_help_layout();
  layout.text_attr = layout.border_attr = main_attr;
  s.app.menu_help = std::move(*s.d.display.open_window(layout));
  for (int k = 0; k < entry_count(); ++k) {
    show_item_help(s.app, 1);
    show_item_help(s.app, k + 1);
    const screen::Screen& screen = s.screen();
    EXPECT_TRUE(
        cells_are(screen, layout.row, layout.col, help_border(entry(k).help_title), main_attr))
        << k;
    for (int row = 0; row < layout.height; ++row) {
      const char* line =
          row >= 1 && row <= 3 ? entry(k).help_lines[static_cast<std::size_t>(row - 1)] : nullptr;
      EXPECT_TRUE(cells_are(screen, layout.row + 1 + row, layout.col + 1,
                            padded(line ? line : "", 52), main_attr))
          << k << " row " << row;
    }
  }
}

TEST(MainMenu, LeaveEscAndAltXEndThroughTheErrorExitWithZero) {
  const std::vector<std::vector<Key>> roads = {
      {key_for_char('l'), keys::enter},  // the Leave entry
      {keys::up, keys::enter},
      {keys::esc},
      {keys::down, keys::alt_x},
  };
  for (const auto& keys : roads) {
    ScriptedApp s;
    s.keys().push(keys);
    auto end = ending_of([&] { main_menu(s.app, 0); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, 0);
    EXPECT_TRUE(end->error_exit);
    EXPECT_EQ(s.keys().keys_left(), 0u);
  }
}

// The file picker takes Esc as "no file"; a picker or colour editor that reads no key leaves
// the Esc for the menu, which then ends the same way.
TEST(MainMenu, FileCommandWithoutAFileBringsTheMenuBackWithTheCompanionTitle) {
  for (char letter : {'f', 'e', 'i', 'c'}) {
    ScriptedApp s;
    run_menu(s, {key_for_char(letter), keys::enter, keys::esc});
    const screen::Screen& screen = s.screen();
    EXPECT_TRUE(cells_are(
        screen, 0, 0,
        "╔" + repeat("═", 18) + "═════[ VENTRELLO-SHOWKIT Companion ]═════" + repeat("═", 19) + "╗",
        main_attr))
        << letter;
    EXPECT_TRUE(text_is(screen, 13, 25, "VENTRELLO-SHOWKIT COMPANION")) << letter;
    EXPECT_EQ(lit_entry(s.keys().waits().back()), 0) << letter;
  }
}

// After a conversion the bottom border says where the old text went; a refusal says why.
TEST(MainMenu, ConversionTellsItsOutcomeOnTheBottomBorder) {
  struct Case {
    std::string text;
    std::string bottom;
  };
  const Case cases[] = {
      {"Lamps\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n\r\n\r\n",
       "[ CAT.TXT converted; old text kept as CAT.BAK ]"},
      {"Lamps\r\n~A-1 Lamp 9.95\r\nBrass\r\n", "[ CAT.TXT is already in the current format ]"},
  };
  for (const Case& c : cases) {
    testing::InScratchDir in;
    in.dir.write("CAT.TXT", c.text);
    ScriptedApp s;
    std::vector<Key> keys = {key_for_char('c'), keys::enter};
    for (char letter : std::string("CAT.TXT\r")) keys.push_back(key_for_char(letter));
    run_menu(s, keys);
    // The bottom border of the main window, row 24, centred.
    const std::size_t col = (80 - c.bottom.size()) / 2;
    EXPECT_TRUE(text_is(s.last_wait(), 24, static_cast<int>(col), c.bottom)) << c.bottom;
  }
}

TEST(MainMenu, SetColorsRunsTheEditorUnderItsTitleAndEnds) {
  ScriptedApp s({key_for_char('s'), keys::enter, keys::esc});
  auto end = ending_of([&] { main_menu(s.app, 0); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0);
  EXPECT_TRUE(end->error_exit);
  EXPECT_TRUE(text_is(s.screen(), 0, 21, "═════[ VENTRELLO-SHOWKIT Colors ]═════"));
}

TEST(MainWindow, SetupTakesTheMainColoursAndOpensTheWindowOnce) {
  ScriptedApp s;
  setup_main_window(s.app);
  EXPECT_EQ(s.app.window_attribute, main_attr);
  EXPECT_EQ(s.d.display.open_windows(), 1);
  s.app.main_window.set_title("[ Other ]");
  setup_main_window(s.app);
  EXPECT_EQ(s.d.display.open_windows(), 1);
  EXPECT_TRUE(text_is(s.screen(), 0, 35, "[ Other ]"));
}

}  // namespace
}  // namespace ventax::shell
