// The import command in a pseudo-terminal read by a terminal emulator: the title window, the
// mapping screen and its form, a refused mark, the price question with its shadow, the paging
// of the item echo, the compress question both ways, and the catalog text left behind.
#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <memory>
#include <string>

#include "support/sample_settings.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::ScratchDir;

// Main colours yellow on blue, so that the main window, the command's light grey on black and
// the shadow's black can be told apart.
struct Scratch : ScratchDir {
  Scratch() {
    write("VENTREL.INI",
          testing::with_words(testing::patterned_settings(), {{0, 6}, {2, 1}, {4, 8}}));
  }
};

std::unique_ptr<PtySession> start_import(const ScratchDir& dir, const std::string& name) {
  return PtySession::run_program({VENTAX_BINARY, "-i", name}, {.cwd = dir.path()});
}

// The texts of `count` cells of a row from a column.
std::string cells(const PtySession& session, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += session.cell(row, c).text;
  return text;
}

std::string shades(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "░";
  return text;
}

// Waits for the text, then lets the rest of the picture arrive before the cells are read.
bool wait_for_picture(PtySession& session, std::string_view text) {
  if (!session.wait_for_text(text)) return false;
  session.wait_until([] { return false; }, 150ms);
  return true;
}

// Types the title and the password into the title window.
void enter_title(PtySession& session, const std::string& title, const std::string& password) {
  ASSERT_TRUE(wait_for_picture(session, "Title for This Category:")) << session.screen_text();
  EXPECT_EQ(cells(session, 9, 13, 56), "Title for This Category:  " + shades(30));
  session.send(title + "\r");
  ASSERT_TRUE(wait_for_picture(session, "Password (optional):")) << session.screen_text();
  EXPECT_EQ(cells(session, 10, 13, 56), "    Password (optional):  " + shades(30));
  session.send(password + "\r");
}

TEST(ImportTerminal, MapsTheFieldsAsksForPricesAndWritesTheCatalogText) {
  Scratch dir;
  dir.write("lamps.asc",
            "\"A-100\", \"Brass lamp\", \"Tall\"\r\nB-2,Bulb,Clear\r\nC-3,Shade,Green\r\n");
  auto session = start_import(dir, "lamps.asc");
  enter_title(*session, "Lamps", "pw");

  // The mapping screen on the main window (inside from screen row 1, column 1).
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S")) << session->screen_text();
  EXPECT_EQ(cells(*session, 3, 2, 8), "M  F   S");
  EXPECT_EQ(cells(*session, 4, 2, 13), shades(2) + " F 1: A-100");
  EXPECT_EQ(cells(*session, 5, 2, 18), shades(2) + " F 2: Brass lamp");
  EXPECT_EQ(cells(*session, 6, 2, 13), shades(2) + " F 3: Tall ");
  EXPECT_EQ(cells(*session, 8, 6, 24), "M=Mark (Use Codes Below)");
  EXPECT_EQ(cells(*session, 9, 12, 10), "Codes:  <N");
  EXPECT_TRUE(session->shrink_and_restore()) << session->screen_text();
  // A press on the third mark goes there, one on the first mark back; the sample beside a mark
  // is no field.
  session->click(6, 2);
  session->send("1");
  ASSERT_TRUE(session->wait_until([&] { return cells(*session, 6, 2, 2) == "1░"; }));
  session->click(4, 12);
  session->click(4, 2);
  ASSERT_TRUE(session->wait_until([&] { return session->cursor().row == 4; }));
  EXPECT_EQ(session->cursor().col, 2);

  // A mark that is no code: the hint on the bottom border, and the screen again.
  session->send("Q\r\r\r");
  ASSERT_TRUE(wait_for_picture(*session, "[Press ENTER to Accept, any other key to Edit]"));
  session->send("\r");
  ASSERT_TRUE(wait_for_picture(*session, "Choose N (umber), D (escription), P (rice), or 1-12"))
      << session->screen_text();
  EXPECT_EQ(session->find_row("Choose N (umber)"), 24);
  EXPECT_EQ(cells(*session, 4, 2, 2), shades(2));

  session->send("N\rD\r1\r");
  ASSERT_TRUE(wait_for_picture(*session, "[Press ENTER to Accept, any other key to Edit]"));
  session->send("\r");

  // First item, echoed on the first row: the price question below it, with its shadow.
  ASSERT_TRUE(wait_for_picture(*session, "There is no price for this item."))
      << session->screen_text();
  EXPECT_EQ(cells(*session, 16, 11, 55), "There is no price for this item.  Enter a price? [Yes] ");
  EXPECT_EQ(cells(*session, 1, 1, 5), "A-100");
  EXPECT_EQ(cells(*session, 1, 11, 10), "Brass lamp");
  const CellView main_cell = session->cell(17, 76);
  for (auto [row, col] : {std::pair{16, 72}, {19, 73}, {19, 12}, {19, 71}}) {
    EXPECT_NE(session->cell(row, col).bg, main_cell.bg) << row << "," << col;
  }
  session->send("y");
  ASSERT_TRUE(wait_for_picture(*session, "Price for this item:")) << session->screen_text();
  session->send("12.5\r");
  // Second item: no, and no again: 0.00 and the question comes back for the third.
  ASSERT_TRUE(session->wait_until([&] { return cells(*session, 2, 1, 3) == "B-2"; }));
  ASSERT_TRUE(wait_for_picture(*session, "There is no price for this item."));
  session->send("n");
  ASSERT_TRUE(wait_for_picture(*session, "Leave ALL prices at 0.00? [Yes]"));
  session->send("n");
  // Third item: no, then yes to leaving all prices at 0.00.
  ASSERT_TRUE(session->wait_until([&] { return cells(*session, 3, 1, 3) == "C-3"; }));
  ASSERT_TRUE(wait_for_picture(*session, "There is no price for this item."));
  session->send("n");
  ASSERT_TRUE(wait_for_picture(*session, "Leave ALL prices at 0.00? [Yes]"));
  session->send("\r");

  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]")) << session->screen_text();
  EXPECT_EQ(cells(*session, 1, 69, 8), "   12.50");
  EXPECT_EQ(cells(*session, 2, 73, 4), "0.00");
  EXPECT_EQ(cells(*session, 3, 73, 4), "0.00");
  session->send(" ");
  ASSERT_TRUE(wait_for_picture(*session, "Compress this file?  [Yes]"));
  session->send("n");
  EXPECT_EQ(session->wait_exit(), 0);

  EXPECT_EQ(dir.read("lamps.txt"),
            "Lamps | pw\r\n"
            "~A-100   Brass lamp " +
                std::string(47, ' ') +
                "   12.50\r\nTall\r\n"
                "~B-2   Bulb " +
                std::string(55, ' ') +
                "    0.00\r\nClear\r\n"
                "~C-3   Shade " +
                std::string(54, ' ') + "    0.00\r\nGreen\r\n");
}

TEST(ImportTerminal, PagesAfterTwentyThreeItemsAndCompressesOnYes) {
  Scratch dir;
  std::string records;
  for (int i = 1; i <= 30; ++i)
    records += std::to_string(i) + ",Item " + std::to_string(i) + ",1.00\r\n";
  dir.write("many.asc", records);
  auto session = start_import(dir, "many.asc");
  enter_title(*session, "Many", "");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S"));
  session->send("N\rD\rP\r");
  ASSERT_TRUE(wait_for_picture(*session, "[Press ENTER to Accept, any other key to Edit]"));
  session->send("\r");

  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]")) << session->screen_text();
  EXPECT_EQ(cells(*session, 1, 11, 6), "Item 1");
  EXPECT_EQ(cells(*session, 23, 11, 7), "Item 23");
  EXPECT_EQ(cells(*session, 23, 69, 4), "1.00");
  session->send(" ");
  ASSERT_TRUE(session->wait_until([&] { return cells(*session, 1, 11, 7) == "Item 24"; }))
      << session->screen_text();
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]"));
  EXPECT_EQ(cells(*session, 7, 11, 7), "Item 30");
  EXPECT_EQ(cells(*session, 8, 11, 7), "       ");
  session->send(" ");
  ASSERT_TRUE(wait_for_picture(*session, "Compress this file?  [Yes]"));
  session->send("y");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_NE(session->output().find("Compressing: ."), std::string::npos);
  EXPECT_TRUE(dir.exists("many.vx"));
}

TEST(ImportTerminal, EscAndCtrlCKeepAnEarlierCatalogText) {
  struct Case {
    const char* name;
    std::string keys;
    int status;
  } cases[] = {{"Esc on the mapping screen", "\x1b", 0}, {"Ctrl-C", "\x03", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    dir.write("lamps.asc", "1,Lamp,2.00\r\n");
    dir.write("lamps.txt", "Earlier\r\n");
    auto session = start_import(dir, "lamps.asc");
    enter_title(*session, "Lamps", "");
    ASSERT_TRUE(wait_for_picture(*session, "M  F   S"));
    session->send(c.keys);
    EXPECT_EQ(session->wait_exit(), c.status);
    EXPECT_EQ(dir.read("lamps.txt"), "Earlier\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"VENTREL.INI", "lamps.asc", "lamps.txt"}));
  }
}

// A '|' in the title and a password longer than export takes bring their hint and the entry
// again; what is stored at last is what was mended.
TEST(ImportTerminal, TitleWithABarAndLongPasswordAreTypedAgain) {
  Scratch dir;
  dir.write("lamps.asc", "1,Lamp,2.00\r\n");
  auto session = start_import(dir, "lamps.asc");
  enter_title(*session, "Caf|x", std::string(20, 'p') + "xyz");
  ASSERT_TRUE(wait_for_picture(*session, "[ No '|' in a title: it starts the password ]"))
      << session->screen_text();
  EXPECT_EQ(session->find_row("No '|' in a title"), 11);
  session->send("Cafe \r");
  ASSERT_TRUE(wait_for_picture(*session, "[ A password holds at most 20 characters ]"))
      << session->screen_text();
  session->send("\x1b[3~\x1b[3~\x1b[3~\r");  // Del three times
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S")) << session->screen_text();
  session->send("N\rD\rP\r\r");
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]"));
  session->send(" n");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(dir.read("lamps.txt"), "Cafe | " + std::string(17, 'p') + "xyz\r\n~1   Lamp " +
                                       std::string(57, ' ') + "2.00\r\n");
}

TEST(ImportTerminal, CtrlSAndCtrlQInAPastedTitleAreKeysNotFlowControl) {
  Scratch dir;
  dir.write("lamps.asc", "1,Lamp,2.00\r\n");
  auto session = start_import(dir, "lamps.asc");
  ASSERT_TRUE(wait_for_picture(*session, "Title for This Category:"));
  EXPECT_FALSE(session->modes().c_iflag & IXON);
  // Flow control on would stop all output at the Ctrl-S: the rest would never show.
  session->send("Spring\x13 sale\x11 2026");
  ASSERT_TRUE(session->wait_until([&] { return cells(*session, 9, 39, 16) == "Spring sale 2026"; }))
      << session->screen_text();
  session->send("\r\r");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S"));
  session->send("\x1b");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(session->modes().c_iflag & IXON);
}

TEST(ImportTerminal, WithMarksNoWindowOpensEvenOnATerminal) {
  Scratch dir;
  dir.write("lamps.asc", "1,Lamp\r\n");
  auto session = PtySession::run_program(
      {VENTAX_BINARY, "-i", "lamps.asc", "--marks=N,D", "--title=Lamps"}, {.cwd = dir.path()});
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(session->output(), "");
  EXPECT_EQ(dir.read("lamps.txt"), "Lamps\r\n~1   Lamp " + std::string(57, ' ') + "    0.00\r\n");
}

TEST(ImportTerminal, HeaderNamesStandBesideTheSampleOfTheFirstDataRecord) {
  Scratch dir;
  dir.write("lamps.csv",
            "Number,Name of the product and more,Price,Notes\r\n"
            "A-1,\"Lamp, brass\",2.00,\"Tall, \"\"green\"\"\"\r\nB-2,Bulb,1.00,\r\n");
  auto session = PtySession::run_program({VENTAX_BINARY, "-i", "lamps.csv", "--csv", "--header"},
                                         {.cwd = dir.path()});
  enter_title(*session, "Lamps", "");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   Name")) << session->screen_text();
  EXPECT_EQ(cells(*session, 3, 2, 31), "M  F   Name                  S ");
  // A name is cut to 20 cells; the sample begins two cells after.
  const std::string rows[] = {
      " F 1: Number                A-1", " F 2: Name of the product   Lamp, brass",
      " F 3: Price                 2.00", " F 4: Notes                 Tall, \"green\""};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cells(*session, 4 + k, 2, 46),
              shades(2) + rows[k] + std::string(44 - rows[k].size(), ' '));
  }
  EXPECT_EQ(session->find_row("Number,"), -1);
  EXPECT_EQ(cells(*session, 9, 6, 24), "M=Mark (Use Codes Below)");
  session->send("N\rD\rP\r1\r\r");
  // The header row is no item: the echo starts with the first data record.
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]")) << session->screen_text();
  EXPECT_EQ(cells(*session, 1, 1, 22), "A-1       Lamp, brass ");
  EXPECT_EQ(cells(*session, 2, 1, 15), "B-2       Bulb ");
  session->send(" n");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(dir.read("lamps.txt"), "Lamps\r\n~A-1   Lamp, brass " + std::string(48, ' ') +
                                       "2.00\r\nTall, \"green\"\r\n~B-2   Bulb " +
                                       std::string(55, ' ') + "1.00\r\n");
}

// A file the classic reader can't carry over whole: a field past the first record's three, a
// text over 77 characters, doubled quotation marks.
std::string lossy_records() {
  return "1,Lamp,2.00\r\n2,Bulb,1.00,extra\r\n3,\"Say \"\"hi\"\"\",1.00\r\n4,\"" +
         std::string(90, 'w') + "\",3.00\r\n5,Shade,1.00,more\r\n6,Cord,1.00,more\r\n" +
         "7,Plug,1.00,more\r\n8,Hook,1.00,more\r\n";
}

// The report after the last page of the echo: each kind of loss with its line numbers, wrapped
// inside the window rather than cut at its edge, and the hint to try --csv.
TEST(ImportTerminal, ClassicImportReportsItsLossesOnTheClosingScreen) {
  Scratch dir;
  dir.write("lamps.asc", lossy_records());
  auto session = start_import(dir, "lamps.asc");
  enter_title(*session, "Lamps", "");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S"));
  session->send("N\rD\rP\r\r");
  // The echo's last page waits for its key first.
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]")) << session->screen_text();
  EXPECT_EQ(cells(*session, 8, 1, 14), "8         Hook");
  session->send(" ");
  ASSERT_TRUE(wait_for_picture(*session, "Try --csv")) << session->screen_text();
  const std::vector<std::string> report = {
      "lamps.asc: fields past the first record's 3 were dropped in 6 records (lines",
      "  2, 4, 5, 6, 7, ...)",
      "lamps.asc: texts over 77 characters went on in the next field in 1 record",
      "  (line 4)",
      "lamps.asc: doubled quotation marks (\"\") were dropped in 1 record (line 3)",
      "Try --csv to read lamps.asc as standard CSV.",
      ""};
  for (std::size_t row = 0; row < report.size(); ++row) {
    EXPECT_EQ(cells(*session, static_cast<int>(row) + 1, 1, 78),
              report[row] + std::string(78 - report[row].size(), ' '))
        << session->screen_text();
  }
  EXPECT_EQ(session->find_row("[ --Press Any Key -- ]"), 24);
  session->send(" ");
  ASSERT_TRUE(wait_for_picture(*session, "Compress this file?  [Yes]"));
  session->send("n");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(dir.read("lamps.txt").starts_with("Lamps\r\n~1   Lamp "));
}

TEST(ImportTerminal, StrictEndsWithStatusOneAndWritesNothing) {
  Scratch dir;
  dir.write("lamps.asc", lossy_records());
  dir.write("lamps.txt", "Earlier\r\n");
  auto session =
      PtySession::run_program({VENTAX_BINARY, "-i", "lamps.asc", "--strict"}, {.cwd = dir.path()});
  enter_title(*session, "Lamps", "");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S"));
  session->send("N\rD\rP\r\r");
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]")) << session->screen_text();
  session->send(" ");
  ASSERT_TRUE(wait_for_picture(*session, "Nothing was written (--strict)."))
      << session->screen_text();
  EXPECT_EQ(session->find_row("Try --csv to read lamps.asc as standard CSV."), 6);
  EXPECT_EQ(session->find_row("Nothing was written (--strict)."), 7);
  session->send(" ");
  EXPECT_EQ(session->wait_exit(), 1);
  // The report stays on the screen after the end; the earlier text is untouched.
  EXPECT_NE(session->find_row("Nothing was written (--strict)."), -1) << session->screen_text();
  EXPECT_EQ(dir.read("lamps.txt"), "Earlier\r\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"VENTREL.INI", "lamps.asc", "lamps.txt"}));
}

TEST(ImportTerminal, RunsFromTheMenuAfterThePicker) {
  Scratch dir;
  dir.write("lamps.asc", "1,Lamp,2.00\r\n");
  auto session = PtySession::run_program({VENTAX_BINARY}, {.cwd = dir.path()});
  ASSERT_TRUE(wait_for_picture(*session, "Leave"));
  session->send("i\r");
  ASSERT_TRUE(wait_for_picture(*session, "File To Process:")) << session->screen_text();
  session->send("lamps.asc\r");
  enter_title(*session, "Lamps", "");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   S"));
  EXPECT_NE(session->row_text(0).find("VENTRELLO-SHOWKIT Import"), std::string::npos);
  session->send("N\rD\rP\r\r");
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]"));
  session->send(" n");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(dir.read("lamps.txt"), "Lamps\r\n~1   Lamp " + std::string(57, ' ') + "2.00\r\n");
}

// The menu's import sees the signs of standard CSV, offers to read the file as such, and with
// yes shows the header row's names on the mapping screen and keeps quoted line breaks.
TEST(ImportTerminal, TheMenuOffersToReadAStandardCsvFileAsSuch) {
  Scratch dir;
  dir.write("shop.csv",
            "Number,Name,Price,Notes\r\nA-1,\"Lamp,\r\nbrass\",2.00,\"Tall\r\n\"\"green\"\"\"\r\n");
  auto session = PtySession::run_program({VENTAX_BINARY}, {.cwd = dir.path()});
  ASSERT_TRUE(wait_for_picture(*session, "Leave"));
  session->send("i\r");
  ASSERT_TRUE(wait_for_picture(*session, "File To Process:")) << session->screen_text();
  session->send("shop.csv\r");
  enter_title(*session, "Lamps", "");
  ASSERT_TRUE(wait_for_picture(*session, "Read it as standard CSV?")) << session->screen_text();
  EXPECT_EQ(cells(*session, 11, 7, 36), " This file looks like standard CSV: ");
  EXPECT_EQ(cells(*session, 12, 7, 66),
            " a header row, doubled quotation marks, line breaks inside quotes ");
  EXPECT_EQ(cells(*session, 13, 7, 33), " Read it as standard CSV?  [Yes] ");
  session->send("y");
  ASSERT_TRUE(wait_for_picture(*session, "M  F   Name")) << session->screen_text();
  EXPECT_EQ(cells(*session, 4, 5, 30), "F 1: Number                A-1");
  EXPECT_EQ(cells(*session, 7, 5, 40), "F 4: Notes                 Tall \"green\" ");
  session->send("N\rD\rP\r1\r\r");
  ASSERT_TRUE(wait_for_picture(*session, "[ --Press Any Key -- ]")) << session->screen_text();
  // In the title a line break is a blank, on the screen as in the text.
  EXPECT_EQ(cells(*session, 1, 1, 22), "A-1       Lamp, brass ");
  session->send(" n");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(dir.read("shop.txt"), "Lamps\r\n~A-1   Lamp, brass " + std::string(48, ' ') +
                                      "2.00\r\nTall\r\n\"green\"\r\n");
}

}  // namespace
}  // namespace ventax::terminal
