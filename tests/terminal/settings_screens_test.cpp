// The settings screens through the built program in a real terminal emulator.
#include <gtest/gtest.h>

#include <string>

#include "support/sample_settings.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::ScratchDir;

// A settings file whose every byte differs from its neighbours, with a help-bar text.
std::string sample_settings(const std::string& help_bar) {
  // The whole file is compared after a run, so any byte the program changes outside the help bar
  // makes the comparison fail.
  return testing::with_help_bar(testing::patterned_settings(), help_bar);
}

TEST(SettingsScreens, HelpBarFlagEditsTheTextAndPrintsAfterTheScreenIsBack) {
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings("Old text"));
  auto session = PtySession::run_program({VENTAX_BINARY, "-hb"}, {.cwd = dir.path()});
  ASSERT_TRUE(session->wait_for_text("[  Please Type Your Help Bar Information: ]"))
      << session->screen_text();
  // The field shows the stored text followed by ░ filler; waiting for both means the field is
  // drawn, not just the frame.
  ASSERT_TRUE(session->wait_for_text("║  Old text░░░")) << session->screen_text();
  EXPECT_EQ(session->find_row("Please Type"), 7);
  // Row 8 is the field under the prompt on row 7, and column 3 falls inside it.
  CellView field = session->cell(8, 3);
  EXPECT_EQ(field.fg, 11);  // yellow on blue
  EXPECT_EQ(field.bg, 4);

  // The trailing blanks are typed on purpose: the expected file holds "Hello there" without them,
  // so they must be trimmed before saving.
  session->send("Hello there   \r");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_FALSE(session->alternate_screen());
  EXPECT_TRUE(session->cursor().visible);
  const std::string& output = session->output();
  std::size_t message = output.find("Help Bar Set.\r\n");
  ASSERT_NE(message, std::string::npos) << output;
  // rfind takes the last exit from the alternate screen, so the message must follow every such
  // exit, not just an early one.
  EXPECT_LT(output.rfind("\x1b[?1049l"), message);  // printed on the user's own screen
  EXPECT_TRUE(session->shows("Help Bar Set."));
  EXPECT_EQ(dir.read("VENTREL.INI"), sample_settings("Hello there"));
  // No backup, temporary or other new file may be left beside the settings.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"VENTREL.INI"});
}

// Down in normal cursor mode; F2 below is the SS3 form that xterm sends.
constexpr const char* down = "\x1b[B";
constexpr const char* f2 = "\x1bOQ";

TEST(MenuCommands, CompressFromTheMenuThroughAnF2Search) {
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings(""));
  // The item line's tab is expanded to spaces in the source file itself when compressing. RUN.EXE
  // and ZEBRA.TXT give the search more names, and EXE is among the extensions its prompt says it
  // skips.
  dir.write("LAMPS.TXT", "Lamps | pw\r\n~L-1\tLamp 9.95\r\n");
  dir.write("RUN.EXE", "");
  dir.write("ZEBRA.TXT", "Zebra\r\n");
  auto session = PtySession::run_program({VENTAX_BINARY, "-t4"}, {.cwd = dir.path()});
  ASSERT_TRUE(session->wait_for_text("File Compression")) << session->screen_text();
  session->send("\r");
  ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
  EXPECT_TRUE(session->shows("Compress ]"));
  session->send(f2);
  ASSERT_TRUE(
      session->wait_for_text("Ventax Will Not Search these extensions:  EXE, COM, TL, FM, BAT"))
      << session->screen_text();
  EXPECT_TRUE(session->shows("Enter Search Mask:"));
  // *.* matches every name; the search then offers LAMPS.TXT, and Enter accepts it.
  session->send("*.*\r");
  ASSERT_TRUE(session->wait_for_text(
      "[  Press Enter to Accept, Esc To End Search, Any Other Key For Next ]"))
      << session->screen_text();
  EXPECT_TRUE(session->shows("LAMPS.TXT"));
  session->send("\r");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_FALSE(session->alternate_screen());
  EXPECT_NE(session->output().find("Checking file and expanding tabs.\r\n"), std::string::npos);
  // "~L-1" is four columns, so the tab becomes four spaces to reach column 8.
  EXPECT_EQ(dir.read("LAMPS.TXT"), "Lamps | pw\r\n~L-1    Lamp 9.95\r\n");
  EXPECT_TRUE(dir.exists("LAMPS.vx"));
  // The list gets the catalog's title from before the '|', padded, then the .vx name; the password
  // "pw" is not written.
  EXPECT_EQ(dir.read("ventrel.tl"), "Lamps  | LAMPS.vx\r\n");
}

TEST(MenuCommands, ConvertFromTheMenuComesBackToTheMenu) {
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings(""));
  // Conversion drops the trailing blank lines, marks the item line with '~', and keeps the
  // untouched original as OLD.BAK.
  dir.write("OLD.TXT", "Lamps\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n\r\n\r\n");
  auto session = PtySession::run_program({VENTAX_BINARY}, {.cwd = dir.path()});
  ASSERT_TRUE(session->wait_for_text("Convert v1 to v2")) << session->screen_text();
  // Three Down presses move from the first entry to Convert v1 to v2.
  session->send(std::string(down) + down + down + "\r");
  ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
  session->send("OLD.TXT\r");
  // Conversion returns to the menu instead of exiting, so the test waits for the menu's title and
  // first entry together, then leaves with Esc.
  ASSERT_TRUE(session->wait_until([&] {
    return session->shows("[ VENTRELLO-SHOWKIT Companion ]") && session->shows("File Compression");
  })) << session->screen_text();
  EXPECT_EQ(dir.read("OLD.TXT"), "Lamps\r\n~A-1 Lamp 9.95\r\nBrass\r\n");
  EXPECT_EQ(dir.read("OLD.BAK"), "Lamps\r\nA-1 Lamp 9.95\r\nBrass\r\n\r\n\r\n\r\n");
  session->send("\x1b");
  EXPECT_EQ(session->wait_exit(), 0);
}

TEST(MenuCommands, AltRShowsTheSettingsAndReturnsToTheSameEntry) {
  ScratchDir dir;
  dir.write("VENTREL.INI", sample_settings(""));
  auto session = PtySession::run_program({VENTAX_BINARY}, {.cwd = dir.path()});
  ASSERT_TRUE(session->wait_for_text("File Compression")) << session->screen_text();
  // Two Down presses select Import a file; Alt-R (ESC r) then shows the settings.
  session->send(std::string(down) + down);
  ASSERT_TRUE(session->wait_for_text("[ Import a file ]")) << session->screen_text();
  session->send("\x1br");
  ASSERT_TRUE(session->wait_for_text("[  Press Any Key ]")) << session->screen_text();
  EXPECT_TRUE(session->shows("Current Settings"));
  EXPECT_TRUE(session->shows("Currency Symbol:"));
  // Any key closes the summary, and the menu must come back with the same entry's hint showing.
  session->send("x");
  ASSERT_TRUE(session->wait_until([&] { return !session->shows("Current Settings"); }))
      << session->screen_text();
  EXPECT_TRUE(session->shows("[ Import a file ]"));
  // Alt-X quits from the menu.
  session->send("\x1bx");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_FALSE(session->alternate_screen());
}

}  // namespace
}  // namespace ventax::terminal
