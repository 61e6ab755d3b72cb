// The export command of the built program in a pseudo-terminal read by a terminal emulator:
// the missing-catalog window, the password window with its '*' echo, the layout list with its
// highlight, the rows chosen with the keys, Esc, Alt-X, and a terminal that cannot show
// windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/layout_model.h"
#include "support/run_binary.h"
#include "support/sample_settings.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::ScratchDir;

const std::string down = "\x1bOB", up = "\x1bOA";

// Main colours yellow on blue (brown 6, intensity 8, blue 1).
std::string settings_bytes() {
  return testing::with_words(testing::patterned_settings(), {{0, 6}, {2, 1}, {4, 8}});
}

// A directory holding LAMPS.vx, made by the compress command from a catalog with the password
// "Lumen" (none when `password` is false), and an earlier LAMPS.asc.
struct Catalog : ScratchDir {
  explicit Catalog(bool password = true) {
    write("VENTREL.INI", settings_bytes());
    write("LAMPS.TXT", std::string("Lamps") + (password ? " | Lumen" : "") +
                           "\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n~L-2 Shade 9.50\r\n");
    EXPECT_EQ(run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = path()}).status, 0);
    write("LAMPS.asc", "earlier export");
  }
};

std::string records(int layout) {
  return testing::classic_records(
      {{"L-1", "Desk lamp", "49.95", {"Brass"}}, {"L-2", "Shade", "9.50", {}}},
      testing::model_layout(layout));
}

std::unique_ptr<PtySession> start(const ScratchDir& dir, const std::string& arguments,
                                  SessionOptions options = {}) {
  options.cwd = dir.path();
  return PtySession::run_program(
      {"/bin/sh", "-c", "echo BEFORE-VENTAX; exec \"$0\" " + arguments, VENTAX_BINARY}, options);
}

std::string repeat(const std::string& glyph, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += glyph;
  return out;
}

// The layout list row (0-9) lit in the highlight colours, light blue on brown; -1 for none.
int lit_row(const PtySession& session) {
  int found = -1;
  for (int row = 0; row < 10; ++row) {
    CellView cell = session.cell(2 + row, 8);
    if (cell.fg == 12 && cell.bg == 3) found = found < 0 ? row : -2;
  }
  return found;
}

// Types the password and waits for the layout list.
void pass_the_password(PtySession& session) {
  ASSERT_TRUE(session.wait_for_text("Password, Please:")) << session.screen_text();
  session.send("lU");
  ASSERT_TRUE(session.wait_for_text("**" + repeat("░", 18))) << session.screen_text();
  EXPECT_TRUE(session.shrink_and_restore()) << session.screen_text();
  EXPECT_EQ(session.row_text(7).substr(0, 30), std::string(30, ' '));
  EXPECT_NE(session.row_text(7).find("╔═══Password, Please:════╗"), std::string::npos);
  session.send("men\r");
  ASSERT_TRUE(session.wait_for_text("[ Pick An Ascii Database Format ]")) << session.screen_text();
}

TEST(ExportTerminal, PasswordStarsTheListAndARowChosenWithTheArrows) {
  Catalog dir;
  auto session = start(dir, "-e LAMPS");
  pass_the_password(*session);
  EXPECT_FALSE(session->shows("Lumen"));
  EXPECT_FALSE(session->shows("lUmen"));
  for (int row = 0; row < 9; ++row) {
    EXPECT_NE(session->row_text(2 + row).find("║" + testing::layout_list_rows[row] + "║"),
              std::string::npos)
        << row << "\n"
        << session->screen_text();
  }
  EXPECT_EQ(lit_row(*session), 0);
  CellView border = session->cell(1, 7);
  EXPECT_EQ(border.text, "╔");
  EXPECT_EQ(border.fg, 11);
  EXPECT_EQ(border.bg, 4);
  session->send(down + down + down + up);
  EXPECT_TRUE(session->wait_until([&] { return lit_row(*session) == 2; }))
      << session->screen_text();
  session->send("\r");
  EXPECT_EQ(session->wait_exit(), 1);
  EXPECT_NE(session->output().find("\r\nDone!\r\n"), std::string::npos);
  EXPECT_EQ(dir.read("LAMPS.asc"), records(3));
}

// The ninth row, reached by going up from the first past the tenth: NAME.csv in the standard
// form, the earlier NAME.asc left alone, and the same end as the other rows.
TEST(ExportTerminal, TheNinthRowWritesTheStandardForm) {
  Catalog dir;
  auto session = start(dir, "-e LAMPS");
  pass_the_password(*session);
  session->send(up);
  EXPECT_TRUE(session->wait_until([&] { return lit_row(*session) == 9; }))
      << session->screen_text();
  session->send(up);
  EXPECT_TRUE(session->wait_until([&] { return lit_row(*session) == 8; }))
      << session->screen_text();
  session->send("\r");
  EXPECT_EQ(session->wait_exit(), 1);
  EXPECT_NE(session->output().find("\r\nDone!\r\n"), std::string::npos);
  EXPECT_EQ(dir.read("LAMPS.csv"),
            "order_number,title,price,description_1,description_2,description_3,description_4,"
            "description_5,description_6,description_7,description_8,description_9,"
            "description_10,description_11,description_12\r\n"
            "L-1,Desk lamp,49.95,Brass,,,,,,,,,,,\r\n"
            "L-2,Shade,9.50,,,,,,,,,,,,\r\n");
  EXPECT_EQ(dir.read("LAMPS.asc"), "earlier export");
}

const std::string lamps_csv =
    "order_number,title,price,description_1,description_2,description_3,description_4,"
    "description_5,description_6,description_7,description_8,description_9,"
    "description_10,description_11,description_12\r\n"
    "L-1,Desk lamp,49.95,Brass,,,,,,,,,,,\r\n"
    "L-2,Shade,9.50,,,,,,,,,,,,\r\n";

// An existing NAME.csv may hold the user's edits: -e --csv and the ninth row replace it only
// after a yes. Enter (the default) and n keep it, and the export ends as Alt-X in the list
// does, nothing written.
TEST(ExportTerminal, AnExistingCsvIsReplacedOnlyAfterYes) {
  struct Case {
    bool ninth_row;
    std::string key;
  };
  for (const Case& c :
       {Case{false, "\r"}, Case{false, "n"}, Case{false, "y"}, Case{true, "N"}, Case{true, "Y"}}) {
    SCOPED_TRACE(std::to_string(c.ninth_row) + c.key);
    Catalog dir;
    dir.write("LAMPS.csv", "the user's edits");
    auto session = start(dir, c.ninth_row ? "-e LAMPS" : "-e LAMPS --csv");
    if (c.ninth_row) {
      pass_the_password(*session);
      session->send(up);  // to the last row, the workbook's, then up to the standard form's
      ASSERT_TRUE(session->wait_until([&] { return lit_row(*session) == 9; }));
      session->send(up);
      ASSERT_TRUE(session->wait_until([&] { return lit_row(*session) == 8; }));
      session->send("\r");
    } else {
      ASSERT_TRUE(session->wait_for_text("Password, Please:")) << session->screen_text();
      session->send("lumen\r");
    }
    ASSERT_TRUE(session->wait_for_text("LAMPS.csv exists. Replace it? (Y/N)"))
        << session->screen_text();
    session->send(c.key);
    const bool yes = c.key == "y" || c.key == "Y";
    EXPECT_EQ(session->wait_exit(), yes ? 1 : 0);
    EXPECT_FALSE(session->alternate_screen());
    EXPECT_EQ(session->output().find("Done!") != std::string::npos, yes);
    EXPECT_EQ(dir.read("LAMPS.csv"), yes ? lamps_csv : "the user's edits");
    EXPECT_EQ(dir.read("LAMPS.asc"), "earlier export");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.TXT", "LAMPS.asc", "LAMPS.csv",
                                                     "LAMPS.vx", "VENTREL.INI", "ventrel.tl"}));
  }
}

// A loss found after the list closed: the screen is given back first, and the report stands on
// the terminal above "Done!".
TEST(ExportTerminal, ALossIsReportedOnTheTerminalGivenBack) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings_bytes());
  dir.write("ODD.TXT", "Odd\r\n~L-1 \"Desk\" lamp 49.95\r\n");
  ASSERT_EQ(run_ventax({"-c", "ODD.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  auto session = start(dir, "-e ODD");
  ASSERT_TRUE(session->wait_for_text("[ Pick An Ascii Database Format ]"))
      << session->screen_text();
  session->send("\r");
  EXPECT_EQ(session->wait_exit(), 1);
  EXPECT_FALSE(session->alternate_screen());
  const int report =
      session->find_row("ODD.vx: 1 item loses the quotation marks in the title (line 2);");
  EXPECT_GE(report, 0) << session->screen_text();
  EXPECT_GT(session->find_row("Done!"), report) << session->screen_text();
  EXPECT_EQ(dir.read("ODD.asc").substr(0, 30), R"("L-1", ""Desk" lamp", "49.95",)");
}

TEST(ExportTerminal, EscIsLayoutOneAndAltXLeavesTheOldFile) {
  {
    Catalog dir;
    auto session = start(dir, "-e LAMPS.TXT");
    pass_the_password(*session);
    session->send("\x1b");
    EXPECT_EQ(session->wait_exit(), 1);
    EXPECT_EQ(dir.read("LAMPS.asc"), records(1));
  }
  {
    Catalog dir;
    auto session = start(dir, "-e LAMPS");
    pass_the_password(*session);
    session->send("\x1bx");
    EXPECT_EQ(session->wait_exit(), 0);
    EXPECT_FALSE(session->alternate_screen());
    EXPECT_EQ(dir.read("LAMPS.asc"), "earlier export");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LAMPS.TXT", "LAMPS.asc", "LAMPS.vx",
                                                     "VENTREL.INI", "ventrel.tl"}));
  }
}

// From the menu with the mouse alone after the mask: the wheel steps through the picker's
// matches both ways, a press on the name takes it, and two presses choose a layout.
TEST(ExportTerminal, TheMouseStepsThroughMatchesAndChoosesALayout) {
  Catalog dir(false);
  dir.write("BULBS.TXT", "Bulbs\r\n~L-1 Desk lamp 49.95\r\nBrass\r\n~L-2 Shade 9.50\r\n");
  ASSERT_EQ(run_ventax({"-c", "BULBS.TXT"}, RunOptions{.directory = dir.path()}).status, 0);
  auto session = start(dir, "");
  ASSERT_TRUE(session->wait_for_text("Leave"));
  session->click(4, 62);
  ASSERT_TRUE(session->wait_for_text("[ Export a file ]"));
  session->click(4, 62);
  ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
  session->send("\x1bOQ\r");  // F2, then Enter on the mask *.VX
  auto shown_name = [&] { return session->row_text(8).substr(36 + 2 * 2, 8); };
  ASSERT_TRUE(session->wait_until([&] { return shown_name().find(".vx") != std::string::npos; }))
      << session->screen_text();
  const std::string first = shown_name();
  session->wheel(12, 40, true);
  ASSERT_TRUE(session->wait_until([&] { return shown_name() != first; }));
  const std::string second = shown_name();
  session->wheel(12, 40, false);
  ASSERT_TRUE(session->wait_until([&] { return shown_name() == first; }));
  session->wheel(12, 40, false);  // nothing before the first: it stays
  session->wheel(12, 40, true);
  ASSERT_TRUE(session->wait_until([&] { return shown_name() == second; }));
  session->click(8, 40);
  ASSERT_TRUE(session->wait_for_text("[ Pick An Ascii Database Format ]"))
      << session->screen_text();
  session->click(5, 10);
  ASSERT_TRUE(session->wait_until([&] { return lit_row(*session) == 3; }));
  session->click(5, 10);
  EXPECT_EQ(session->wait_exit(), 1);
  const std::string base = second.substr(0, second.find('.'));
  EXPECT_EQ(dir.read(base + ".asc"), records(4)) << base;
}

TEST(ExportTerminal, MissingCatalogWindowWaitsForAKey) {
  ScratchDir dir;
  dir.write("VENTREL.INI", settings_bytes());
  auto session = start(dir, "-e NONE.TXT");
  ASSERT_TRUE(session->wait_for_text("Press a Key═════════════╝")) << session->screen_text();
  EXPECT_NE(session->row_text(11).find("║Can't find NONE.vx                   ║"),
            std::string::npos);
  EXPECT_NE(session->row_text(10).find("╔═════════════════════════════════════╗"),
            std::string::npos);
  EXPECT_NE(session->row_text(13).find("╚═════════════Press a Key═════════════╝"),
            std::string::npos)
      << session->screen_text();
  // Still in its key wait: a resize is answered with the size notice, then the window again.
  EXPECT_TRUE(session->shrink_and_restore()) << session->screen_text();
  session->send("q");
  EXPECT_EQ(session->wait_exit(), 2);
  EXPECT_EQ(session->find_row("Error during code expansion"), 1) << session->screen_text();
}

TEST(ExportTerminal, DumbTerminalExportsWithoutAnyWindow) {
  Catalog dir(false);
  auto session = start(dir, "-e LAMPS -q", {.term = "dumb"});
  EXPECT_EQ(session->wait_exit(), 1);
  EXPECT_EQ(session->output().find("\x1b"), std::string::npos);
  EXPECT_NE(session->output().find("\r\nDone!\r\n"), std::string::npos);
  EXPECT_EQ(dir.read("LAMPS.asc"), records(5));
}

}  // namespace
}  // namespace ventax::terminal
