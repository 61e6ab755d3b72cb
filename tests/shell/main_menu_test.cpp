#include "shell/main_menu.h"

#include <gtest/gtest.h>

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

const char* const entries[] = {"File Compression  ", "Export a file     ", "Import a file     ",
                               "Convert v1 to v2  ", "Set Colors        ", "Leave             "};

// Runs the menu on the keys, then Esc; the menu must end through the error exit with 0.
void run_menu(ScriptedApp& s, const std::vector<Key>& keys) {
  s.keys().push(keys);
  s.keys().push(keys::esc);
  auto end = ending_of([&] { main_menu(s.app, 0); });
  ASSERT_TRUE(end) << "the menu returned";
  EXPECT_EQ(end->status, 0);
  EXPECT_TRUE(end->error_exit);
}

// The menu entry (0-5) highlighted on a screen: every entry's text in place, exactly one in
// the highlight and the others in the main colours; -1 otherwise.
int lit_entry(const screen::Screen& screen) {
  int found = -1;
  for (int entry = 0; entry < 6; ++entry) {
    screen::Attr attr = screen.at(3 + entry, 59).attr;
    if (!cells_are(screen, 3 + entry, 59, entries[entry], attr)) return -1;
    if (attr == lit_attr && found < 0) {
      found = entry;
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
  EXPECT_TRUE(cells_are(first, 10, 1, std::string(78, ' '), main_attr));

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

  // The help window at 2, 2 (inside 52 x 6) with the first entry's help.
  EXPECT_EQ(help_border("[ Compress ]"),
            "╔" + repeat("═", 20) + "[ Compress ]" + repeat("═", 20) + "╗");
  EXPECT_TRUE(cells_are(first, 2, 2, help_border("[ Compress ]"), main_attr));
  EXPECT_TRUE(cells_are(first, 3, 2, "║" + std::string(52, ' ') + "║", main_attr));
  EXPECT_TRUE(
      cells_are(first, 4, 3, "Compresses an ascii file created in a word processor", main_attr));
  EXPECT_TRUE(cells_are(
      first, 5, 3, padded("or text editor, or imported by VENTAX into a file", 52), main_attr));
  EXPECT_TRUE(
      cells_are(first, 6, 3, padded("readable by VENTREL.  Same as -c flag.", 52), main_attr));
  EXPECT_TRUE(cells_are(first, 7, 3, std::string(52, ' '), main_attr));
  EXPECT_TRUE(cells_are(first, 9, 2, "╚" + repeat("═", 52) + "╝", main_attr));

  // The list at 2, 58 (inside 18 x 6), the first entry highlighted.
  EXPECT_TRUE(cells_are(first, 2, 58, "╔" + repeat("═", 18) + "╗", main_attr));
  EXPECT_TRUE(cells_are(first, 3, 59, entries[0], lit_attr));
  for (int entry = 1; entry < 6; ++entry) {
    EXPECT_TRUE(cells_are(first, 3 + entry, 59, entries[entry], main_attr));
  }
  EXPECT_TRUE(cells_are(first, 9, 58, "╚" + repeat("═", 18) + "╝", main_attr));
  EXPECT_EQ(s.app.window_attribute, main_attr);
}

TEST(MainMenu, KeysMoveTheHighlightAndTheHelpFollows) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int lit;
    const char* help_title;
    const char* first_line;
  };
  const Case cases[] = {
      {"Down",
       {keys::down},
       1,
       "[ Export a file ]",
       "Converts a compressed \"catalog file\" to an ascii "},
      {"Up from the first", {keys::up}, 5, "[ Leave ]", "Return to DOS."},
      {"Up then Down",
       {keys::up, keys::down},
       0,
       "[ Compress ]",
       "Compresses an ascii file created in a word processor"},
      {"letter i",
       {key_for_char('i')},
       2,
       "[ Import a file ]",
       "Converts an ascii delimited file to an ascii text "},
      {"letter c, then Down",
       {key_for_char('c'), keys::down},
       4,
       "[ Colors ]",
       "Change the colors in VENTRELLO-SHOWKIT"},
      {"F1 brings the menu back on its first entry",
       {keys::down, keys::down, keys::f1},
       0,
       "[ Compress ]",
       "Compresses an ascii file created in a word processor"},
      {"PgDn too",
       {keys::down, keys::page_down},
       0,
       "[ Compress ]",
       "Compresses an ascii file created in a word processor"},
      {"Alt-P too",
       {keys::up, keys::alt_p},
       0,
       "[ Compress ]",
       "Compresses an ascii file created in a word processor"},
      {"Alt-R keeps the entry",
       {keys::down, keys::down, keys::down, keys::alt_r, key_for_char('x')},
       3,
       "[ Convert ]",
       "Converts an ascii text file formatted for Version"},
  };
  for (const Case& c : cases) {
    ScriptedApp s;
    run_menu(s, c.keys);
    const screen::Screen& screen = s.last_wait();
    EXPECT_EQ(lit_entry(screen), c.lit) << c.what << "\n" << screen.dump();
    EXPECT_TRUE(cells_are(screen, 2, 2, help_border(c.help_title), main_attr)) << c.what;
    EXPECT_TRUE(cells_are(screen, 4, 3, c.first_line, main_attr)) << c.what;
    EXPECT_TRUE(text_is(screen, 0, 19, "═════[ VENTRELLO-SHOWKIT Companion ]═════")) << c.what;
  }
}

TEST(MainMenu, ItemHelpReplacesTitleAndLinesWhole) {
  ScriptedApp s;
  auto help = s.d.display.open_window({.row = 2,
                                       .col = 2,
                                       .width = 52,
                                       .height = 6,
                                       .text_attr = main_attr,
                                       .border_attr = main_attr});
  s.app.menu_help = std::move(*help);
  struct Case {
    int item;
    const char* title;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1,
       "[ Compress ]",
       {"Compresses an ascii file created in a word processor",
        "or text editor, or imported by VENTAX into a file",
        "readable by VENTREL.  Same as -c flag."}},
      {2,
       "[ Export a file ]",
       {"Converts a compressed \"catalog file\" to an ascii ",
        "delimited file with an .ASC extension."}},
      {3,
       "[ Import a file ]",
       {"Converts an ascii delimited file to an ascii text ",
        "file that you may compress using VENTREL's -c flag."}},
      {4,
       "[ Convert ]",
       {"Converts an ascii text file formatted for Version",
        "1.0 or 1.1 to Version 2 format. You must then ",
        "call VENTAX with the -c option to compress it."}},
      {5, "[ Colors ]", {"Change the colors in VENTRELLO-SHOWKIT"}},
      {6, "[ Leave ]", {"Return to DOS."}},
  };
  for (const Case& c : cases) {
    show_item_help(s.app, 1);  // the longest title and lines first
    show_item_help(s.app, c.item);
    const screen::Screen& screen = s.screen();
    EXPECT_TRUE(cells_are(screen, 2, 2, help_border(c.title), main_attr)) << c.item;
    for (int row = 0; row < 6; ++row) {
      std::string line =
          row >= 1 && row <= static_cast<int>(c.lines.size()) ? c.lines[row - 1] : "";
      EXPECT_TRUE(cells_are(screen, 3 + row, 3, padded(line, 52), main_attr))
          << c.item << " row " << row;
    }
  }
}

TEST(MainMenu, LeaveEscAndAltXEndThroughTheErrorExitWithZero) {
  const std::vector<std::vector<Key>> roads = {
      {key_for_char('l'), keys::enter},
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
