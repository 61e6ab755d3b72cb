// The colour editor of the built program in a terminal emulator, worked with the mouse as xterm
// reports it (SGR form): the wheel turns an entry's colour names, a press on the entry's row
// accepts it, and the settings file left behind is compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sample_settings.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::ScratchDir;

// Main colours yellow on blue (brown, blue, intensity 8), help bright red on black, highlight
// black on cyan; every other byte differs from its neighbours.
std::string colour_settings() {
  return testing::with_words(
      testing::patterned_settings(),
      {{0, 6}, {2, 1}, {4, 8}, {6, 4}, {8, 0}, {10, 8}, {12, 0}, {14, 3}, {16, 0}});
}

// The entry names stand at screen column 36; entry n (from 1) on screen row 2 + n.
constexpr int name_col = 36;

std::string name_on(const PtySession& session, int row) {
  std::string name;
  for (int col = name_col; col < name_col + 13; ++col) name += session.cell(row, col).text;
  return name;
}

bool name_shows(PtySession& session, int row, const std::string& name) {
  return session.wait_until([&] { return name_on(session, row) == name; }, 5s);
}

// Sends the wheel steps in one write and waits until the name shows.
void wheel_to(PtySession& session, int row, int steps, bool down, const std::string& name) {
  std::string bytes;
  for (int k = 0; k < steps; ++k) {
    bytes += std::string("\x1b[<") + (down ? "65;" : "64;") + "40;13M";
  }
  session.send(bytes);
  ASSERT_TRUE(name_shows(session, row, name)) << session.screen_text();
}

TEST(ColorEditorTerminal, TheMouseAloneEditsAndSavesTheColours) {
  ScratchDir dir;
  dir.write("VENTREL.INI", colour_settings());
  auto session = PtySession::run_program({VENTAX_BINARY}, {.cwd = dir.path()});
  ASSERT_TRUE(session->wait_for_text("Leave             ║")) << session->screen_text();
  session->double_click(7, 62);  // Set Colors, in one burst
  ASSERT_TRUE(session->wait_for_text("1. Main Screen Foreground:")) << session->screen_text();
  ASSERT_TRUE(name_shows(*session, 3, "Yellow       ")) << session->screen_text();

  // Entry 1: down past the last name stops on it; a press on the row accepts.
  wheel_to(*session, 3, 3, true, "Bright White ");
  session->click(3, 10);
  ASSERT_TRUE(name_shows(*session, 4, "Blue         ")) << session->screen_text();
  // Entry 2: up past the first name stops on it. Presses off the row (the accepted entry's
  // row, the border, the key line) do nothing; a double click accepts this entry alone.
  wheel_to(*session, 4, 3, false, "Black        ");
  session->clicks({{3, 40}, {4, 0}, {4, 79}, {20, 40}});
  // A wheel step there and back, to know the presses were read: still on entry 2.
  wheel_to(*session, 4, 1, true, "Blue         ");
  EXPECT_FALSE(session->shows("3. Help Screen Foreground:")) << session->screen_text();
  wheel_to(*session, 4, 1, false, "Black        ");
  session->double_click(4, 70);
  ASSERT_TRUE(name_shows(*session, 5, "Bright Red   ")) << session->screen_text();
  // Entry 3: the wheel, which also shows that the double click accepted entry 2 alone, then
  // Enter from the keyboard.
  wheel_to(*session, 5, 1, false, "Light Cyan   ");
  EXPECT_FALSE(session->shows("4. Help Screen Background:")) << session->screen_text();
  session->send("\r");
  ASSERT_TRUE(name_shows(*session, 6, "Black        ")) << session->screen_text();
  session->click(6, 36);
  ASSERT_TRUE(name_shows(*session, 7, "Black        ")) << session->screen_text();
  session->click(7, 1);
  ASSERT_TRUE(name_shows(*session, 8, "Cyan         ")) << session->screen_text();

  // The picture as keys leave it: the names, no highlight, every cell in the main colours
  // read at the start (yellow on blue).
  const std::string blank = "║" + std::string(78, ' ') + "║";
  std::vector<std::string> rows(25, blank);
  rows[0] = "╔═════════════════════════[ VENTRELLO-SHOWKIT Colors ]═════════════════════════╗";
  rows[3] = "║ 1. Main Screen Foreground:        Bright White                               ║";
  rows[4] = "║ 2. Main Screen Background:        Black                                      ║";
  rows[5] = "║ 3. Help Screen Foreground:        Light Cyan                                 ║";
  rows[6] = "║ 4. Help Screen Background:        Black                                      ║";
  rows[7] = "║ 5. Hilighted Text Foreground:     Black                                      ║";
  rows[8] = "║ 6. Hilighted Text Background:     Cyan                                       ║";
  rows[20] = "║                       → and ← To Change, ←┘ to Accept                        ║";
  rows[24] = "╚══════════════════════════════════════════════════════════════════════════════╝";
  std::string picture;
  for (const std::string& row : rows) picture += row + "\n";
  EXPECT_EQ(session->screen_text(), picture);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const CellView cell = session->cell(row, col);
      EXPECT_EQ(cell.fg, 11) << row << "," << col;
      EXPECT_EQ(cell.bg, 4) << row << "," << col;
      EXPECT_FALSE(cell.reverse) << row << "," << col;
    }
  }

  session->click(8, 50);
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_FALSE(session->mouse_reporting());
  EXPECT_FALSE(session->alternate_screen());
  // Main white (7, intensity 8) on black, help light cyan (3, intensity 8); the rest as read.
  EXPECT_EQ(dir.read("VENTREL.INI"),
            testing::with_words(colour_settings(), {{0, 7}, {2, 0}, {6, 3}}));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"});
}

}  // namespace
}  // namespace ventax::terminal
