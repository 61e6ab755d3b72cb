// The built program's screens in a pseudo-terminal read by a terminal emulator: the main menu
// and the date-format list of -df, typed at with real key sequences, every way out, and what
// happens without a usable terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>

#include "shell/main_menu.h"
#include "support/run_binary.h"
#include "support/sample_settings.h"
#include "support/scratch_dir.h"
#include "terminal/pty_session.h"

namespace ventax::terminal {
namespace {

using testing::run_ventax;
using testing::RunOptions;
using testing::ScratchDir;

// Keys as an xterm sends them (cursor keys in application mode, as the program asks).
const std::string down = "\x1bOB", up = "\x1bOA", f1 = "\x1bOP", page_down = "\x1b[6~";

// A settings record with main colours yellow on blue (brown 6, intensity 8, blue 1) and every
// other byte distinct from its neighbours.
std::string settings_bytes() {
  return testing::with_words(testing::patterned_settings(),
                             {{0, 6}, {2, 1}, {4, 8}, {36, 0x5A5A}, {38, 0x5A5A}});
}

std::string with_dates(std::string bytes, int date_order, int month_style) {
  return testing::with_words(std::move(bytes), {{36, date_order}, {38, month_style}});
}

struct Scratch : ScratchDir {
  Scratch() { write("VENTREL.INI", settings_bytes()); }
};

// The program started from a shell that first writes a line, so that the user's screen has
// something to come back to.
std::unique_ptr<PtySession> start(const ScratchDir& dir, const std::string& arguments = "",
                                  SessionOptions options = {}) {
  options.cwd = dir.path();
  return PtySession::run_program(
      {"/bin/sh", "-c", "echo BEFORE-VENTAX; exec \"$0\" " + arguments, VENTAX_BINARY}, options);
}

// The whole first picture: the list, then the opening picture's last row.
std::unique_ptr<PtySession> start_menu(const ScratchDir& dir) {
  auto session = start(dir);
  EXPECT_TRUE(session->wait_for_text("Leave             ║")) << session->screen_text();
  EXPECT_TRUE(session->wait_until([&] {
    return session->row_text(20).find("▓▓▒▒▒░░░░░") != std::string::npos;
  })) << session->screen_text();
  return session;
}

// The terminal's modes as a program that never touches them leaves them.
termios untouched_modes() {
  auto session = PtySession::run_program({"/bin/true"});
  session->wait_exit();
  return session->modes();
}

void expect_terminal_given_back(const PtySession& session) {
  static const termios before = untouched_modes();
  termios after = session.modes();
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0);
  EXPECT_FALSE(session.alternate_screen());
  EXPECT_TRUE(session.cursor().visible);
  EXPECT_EQ(session.find_row("BEFORE-VENTAX"), 0) << session.screen_text();
  EXPECT_FALSE(session.shows("Leave")) << session.screen_text();
}

// The menu entry in the highlight colours (light blue on brown), read from the menu's table.
int lit_entry(const PtySession& session) {
  const screen::WindowLayout list = shell::menu_list_layout();
  int found = -1;
  for (int entry = 0; entry < list.height; ++entry) {
    CellView cell = session.cell(list.row + 1 + entry, list.col + 1);
    if (cell.fg == 12 && cell.bg == 3) found = found < 0 ? entry : -2;
  }
  return found;
}

bool entry_lit(PtySession& session, int entry) {
  return session.wait_until([&] { return lit_entry(session) == entry; }, std::chrono::seconds(5));
}

TEST(MainMenuTerminal, ShowsTheMenuInTheSettingsColours) {
  Scratch dir;
  auto session = start_menu(dir);
  EXPECT_TRUE(session->alternate_screen());
  EXPECT_NE(session->row_text(0).find("═[ VENTRELLO-SHOWKIT Companion ]═"), std::string::npos);
  EXPECT_EQ(session->row_text(2),
            "║ ╔════════════════════[ Compress ]════════════════════╗  ╔══════════════════╗ ║");
  EXPECT_NE(session->row_text(3).find("║  ║File Compression  ║ ║"), std::string::npos);
  EXPECT_NE(session->row_text(4).find("Compresses an ascii file created in a word processor"),
            std::string::npos);
  EXPECT_NE(session->row_text(13).find(
                "░░░░░▒▒▒▓▓█       VENTRELLO-SHOWKIT COMPANION        █▓▓▒▒▒░░░░░"),
            std::string::npos);
  EXPECT_NE(session->row_text(19).find("The Tool To Help You Make Catalogs"), std::string::npos);
  // Yellow on blue for the window, light blue on brown for the highlight.
  for (auto [row, col] : {std::pair{0, 0}, {11, 30}, {4, 59}, {2, 2}}) {
    CellView cell = session->cell(row, col);
    EXPECT_EQ(cell.fg, 11) << row << "," << col;
    EXPECT_EQ(cell.bg, 4) << row << "," << col;
  }
  EXPECT_EQ(session->cell(11, 30).text, "█");
  EXPECT_EQ(lit_entry(*session), 0);
  session->send("\x1b");
  EXPECT_EQ(session->wait_exit(), 0);
}

// A first run without a settings file: the menu in readable default colours, light grey on
// blue, never black on black.
TEST(MainMenuTerminal, WithoutASettingsFileTheMenuIsReadable) {
  ScratchDir dir;
  auto session = start_menu(dir);
  for (auto [row, col] : {std::pair{0, 0}, {11, 30}, {4, 59}, {2, 2}}) {
    CellView cell = session->cell(row, col);
    EXPECT_EQ(cell.fg, 7) << row << "," << col;
    EXPECT_EQ(cell.bg, 4) << row << "," << col;
  }
  session->send("\x1b");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_FALSE(dir.exists("ventrel.ini"));
}

TEST(MainMenuTerminal, KeysMoveTheHighlightAndPagingKeysBringTheMenuBack) {
  Scratch dir;
  auto session = start_menu(dir);
  struct Step {
    std::string keys;
    int lit;
    const char* help;
  };
  // Leave is the last entry: Up from the first, and Del, go round to it.
  const int last = static_cast<int>(shell::menu_entries().size()) - 1;
  const Step steps[] = {
      {down, 1, "[ Export a file ]"}, {up, 0, "[ Compress ]"},       {up, last, "[ Leave ]"},
      {down, 0, "[ Compress ]"},      {"i", 2, "[ Import a file ]"}, {"S", 4, "[ Colors ]"},
      {f1, 0, "[ Compress ]"},        {"c", 3, "[ Convert ]"},       {page_down, 0, "[ Compress ]"},
      {"\x1b[3~", last, "[ Leave ]"},  // Del
      {" ", 0, "[ Compress ]"},
  };
  for (const Step& step : steps) {
    session->send(step.keys);
    EXPECT_TRUE(entry_lit(*session, step.lit)) << step.help << "\n" << session->screen_text();
    EXPECT_TRUE(session->wait_for_text(step.help)) << session->screen_text();
  }
  session->send("l\r");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
}

TEST(MainMenuTerminal, EveryWayOutGivesTheTerminalBack) {
  struct Case {
    const char* what;
    std::string keys;
    int signal_number;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"Leave", "l\r", 0, 0, nullptr},
      {"Up twice and Enter", up + up + "\r", 0, 0, nullptr},
      {"Esc", "\x1b", 0, 0, nullptr},
      {"Alt-X", "\x1bx", 0, 0, nullptr},
      {"Ctrl-C", "\x03", 0, 2, "Error during code expansion"},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM, nullptr},
      {"SIGHUP", "", SIGHUP, 128 + SIGHUP, nullptr},
      {"Ctrl-\\", "\x1c", 0, 128 + SIGQUIT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch dir;
    auto session = start_menu(dir);
    session->send(down);
    ASSERT_TRUE(entry_lit(*session, 1));
    if (c.signal_number != 0) {
      session->send_signal(c.signal_number);
    } else {
      session->send(c.keys);
    }
    EXPECT_EQ(session->wait_exit(), c.status);
    expect_terminal_given_back(*session);
    const std::string& output = session->output();
    std::size_t left_screen = output.rfind("\x1b[?1049l");
    ASSERT_NE(left_screen, std::string::npos);
    std::string after = output.substr(left_screen + 8);
    if (c.message) {
      EXPECT_EQ(session->find_row(c.message), 1) << session->screen_text();
      EXPECT_NE(after.find(std::string(c.message) + "\r\n"), std::string::npos);
    }
    EXPECT_EQ(dir.read("VENTREL.INI"), settings_bytes());
  }
}

// A terminal whose strings carry padding ("$<50>" in vt100's clear) gets them through the
// terminal library, which turns the padding into delays: none of it is written as text.
TEST(MainMenuTerminal, PaddingOfTheTerminalsStringsIsNeverWrittenAsText) {
  Scratch dir;
  auto session = start(dir, "", {.term = "vt100", .locale = "C"});
  ASSERT_TRUE(session->wait_for_text("Leave")) << session->screen_text();
  session->send("l\r");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_EQ(session->output().find("$<"), std::string::npos) << session->output();
  EXPECT_FALSE(session->shows("$<")) << session->screen_text();
}

TEST(MainMenuTerminal, DateFormatFlagStoresThePickedFormat) {
  struct Case {
    std::string keys;
    int date_order;
    int month_style;
    bool written = true;
  };
  const Case cases[] = {
      {"3\r", 2, 1},
      {down + "\r", 1, 2},
      {"\x1b", 0x5A, 0x5A},          // Esc: the file is written all the same, unchanged
      {"\x1bx", 0x5A, 0x5A, false},  // Alt-X: the program ends at once
  };
  for (const Case& c : cases) {
    Scratch dir;
    ::link(dir.file("VENTREL.INI").c_str(), dir.file("OLD.INI").c_str());
    auto session = start(dir, "-df");
    ASSERT_TRUE(session->wait_for_text("4 15-January-1992")) << session->screen_text();
    EXPECT_EQ(session->row_text(1),
              std::string(30, ' ') + "╔════════════════════╗" + std::string(28, ' '));
    EXPECT_EQ(session->row_text(2),
              std::string(30, ' ') + "║1 1-15-1992         ║" + std::string(28, ' '));
    CellView lit = session->cell(2, 31);
    EXPECT_EQ(lit.fg, 0);
    EXPECT_EQ(lit.bg, 7);
    CellView plain = session->cell(3, 31);
    EXPECT_NE(plain.bg, 7);
    session->send(c.keys);
    EXPECT_EQ(session->wait_exit(), 0);
    expect_terminal_given_back(*session);
    std::string expected = settings_bytes();
    if (c.date_order != 0x5A) expected = with_dates(expected, c.date_order, c.month_style);
    EXPECT_EQ(dir.read("VENTREL.INI"), expected);
    struct stat status {};
    ::stat(dir.file("VENTREL.INI").c_str(), &status);
    EXPECT_EQ(status.st_nlink, c.written ? 1u : 2u) << "written anew or not";
    EXPECT_EQ(session->output().substr(0, 15), "BEFORE-VENTAX\r\n");
  }
}

TEST(MainMenuTerminal, WithoutAUsableTerminalTheScreensEndWithOneLine) {
  struct Case {
    const char* what;
    SessionOptions options;
    const char* line;
  };
  const Case cases[] = {
      {"TERM unset", {.term = ""}, "VENTAX: TERM is not set; the screens need a terminal\r\n"},
      {"unknown TERM",
       {.term = "no-such-terminal"},
       "VENTAX: unknown terminal type 'no-such-terminal' in TERM\r\n"},
      {"no cursor addressing",
       {.term = "dumb"},
       "VENTAX: terminal type 'dumb' cannot place the cursor; the screens need a full-screen "
       "terminal\r\n"},
      {"too small",
       {.rows = 24, .cols = 80},
       "VENTAX: the terminal is 80 x 24; the screens need at least 80 x 25\r\n"},
  };
  for (const Case& c : cases) {
    for (const char* arguments : {"", "-df"}) {
      Scratch dir;
      auto session = start(dir, arguments, c.options);
      EXPECT_EQ(session->wait_exit(), 1) << c.what << " " << arguments;
      EXPECT_EQ(session->output(), std::string("BEFORE-VENTAX\r\n") + c.line)
          << c.what << " " << arguments;
      EXPECT_EQ(dir.read("VENTREL.INI"), settings_bytes());
    }
  }
}

TEST(MainMenuTerminal, WithoutATerminalTheMenuFailsAndCommandsStillRun) {
  Scratch dir;
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"-df"}, {"-t4"}}) {
    for (bool keep_term : {true, false}) {
      auto result =
          run_ventax(arguments, RunOptions{.directory = dir.path(), .keep_term = keep_term});
      std::string label = ::testing::PrintToString(arguments) + (keep_term ? " TERM" : "");
      EXPECT_EQ(result.status, 1) << label;
      EXPECT_EQ(result.out, "") << label;
      EXPECT_EQ(result.err, keep_term ? "VENTAX: no terminal to show the screens on\n"
                                      : "VENTAX: TERM is not set; the screens need a terminal\n")
          << label;
    }
  }
  EXPECT_EQ(dir.read("VENTREL.INI"), settings_bytes());

  auto flag = run_ventax({"-nu"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(flag.status, 0);
  EXPECT_EQ(flag.out, "Set for US Style Address\n");
  EXPECT_EQ(flag.err, "");

  dir.write("LAMPS.TXT", "Lamps\r\n~A-100 Brass lamp 49.95\r\nShiny\r\n");
  auto compressed = run_ventax({"-c", "LAMPS.TXT"}, RunOptions{.directory = dir.path()});
  EXPECT_EQ(compressed.status, 0) << compressed.out << compressed.err;
  EXPECT_EQ(compressed.err, "");
  EXPECT_TRUE(dir.exists("LAMPS.vx"));
  EXPECT_EQ(compressed.out.find('\x1b'), std::string::npos);
}

TEST(MainMenuTerminal, CommandsWithoutWindowsLeaveTheTerminalAlone) {
  Scratch dir;
  dir.write("LAMPS.TXT", "Lamps\r\n~A-100 Brass lamp 49.95\r\nShiny\r\n");
  auto flag = start(dir, "-nu");
  EXPECT_EQ(flag->wait_exit(), 0);
  EXPECT_EQ(flag->output(), "BEFORE-VENTAX\r\nSet for US Style Address\r\n");

  auto compress = start(dir, "-c LAMPS.TXT");
  EXPECT_EQ(compress->wait_exit(), 0);
  EXPECT_EQ(compress->output().find('\x1b'), std::string::npos) << compress->output();
  EXPECT_TRUE(compress->shows("Compressed File:"));
  EXPECT_TRUE(dir.exists("LAMPS.vx"));
  expect_terminal_given_back(*compress);
}

// The mouse as xterm reports it: a press highlights an entry, a second one on it chooses it;
// the wheel moves the highlight and stops at the ends; presses beside the list, and presses of
// the other buttons anywhere, do nothing.
TEST(MainMenuTerminal, TheMouseHighlightsAndChoosesEntries) {
  Scratch dir;
  dir.write("lamps.txt", "Lamps\r\n~1 Lamp 2.00\r\n");
  auto session = start_menu(dir);
  EXPECT_TRUE(session->mouse_reporting());
  session->click(6, 62);  // Convert v1 to v2
  ASSERT_TRUE(entry_lit(*session, 3)) << session->screen_text();
  EXPECT_NE(session->row_text(2).find("[ Convert ]"), std::string::npos);
  ASSERT_TRUE(session->wait_for_text("call VENTAX with the -c option to compress it."));
  const std::string picture = session->screen_text();
  for (auto [row, col] : {std::pair{0, 0}, {6, 58}, {6, 77}, {15, 62}, {24, 79}}) {
    session->click(row, col);
  }
  session->send("\x1b[<2;63;4M\x1b[<2;63;4m");  // the right button on Export
  session->send("\x1b[<1;63;5M\x1b[<1;63;5m");  // the middle button on Import
  // Down and Up, to know the clicks were read: the picture comes back exactly.
  session->send(down);
  ASSERT_TRUE(entry_lit(*session, 4)) << session->screen_text();
  session->send(up);
  EXPECT_TRUE(session->wait_until([&] { return session->screen_text() == picture; }))
      << session->screen_text();
  session->wheel(4, 10, false);
  ASSERT_TRUE(entry_lit(*session, 2));
  for (int step = 0; step < 4; ++step) session->wheel(4, 10, false);
  ASSERT_TRUE(entry_lit(*session, 0));
  session->wheel(4, 10, true);
  ASSERT_TRUE(entry_lit(*session, 1));
  session->click(3, 59);
  ASSERT_TRUE(entry_lit(*session, 0));
  session->click(3, 75);  // the highlighted entry again: chosen as Enter would
  ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
  EXPECT_NE(session->row_text(0).find("VENTRELLO-SHOWKIT Compress"), std::string::npos);
  session->send("lamps.txt\r");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(dir.exists("lamps.vx"));
  EXPECT_FALSE(session->mouse_reporting());
  expect_terminal_given_back(*session);
}

// Quick clicks reach the program as one burst of bytes; every press counts, in the order made:
// clicks on two entries leave the second lit, a double click chooses its entry.
TEST(MainMenuTerminal, ClicksInOneBurstAllCountInTheirOrder) {
  Scratch dir;
  auto session = start_menu(dir);
  session->clicks({{5, 62}, {4, 62}});  // Import, then Export
  session->send(down);                  // after Export: Import
  EXPECT_TRUE(entry_lit(*session, 2)) << session->screen_text();
  session->double_click(6, 62);  // Convert v1 to v2
  ASSERT_TRUE(session->wait_for_text("File To Process:")) << session->screen_text();
  EXPECT_NE(session->row_text(0).find("VENTRELLO-SHOWKIT Convert"), std::string::npos)
      << session->screen_text();
  session->send("\x1b");  // back to the menu
  ASSERT_TRUE(session->wait_for_text("VENTRELLO-SHOWKIT Companion")) << session->screen_text();
  session->send("\x1bx");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
}

// A long paste is taken key by key at a steady cost: a quarter megabyte of a letter that
// chooses nothing, then Enter, reaches the next screen. Work that grew with the keys still
// waiting would leave this test to the test runner's time limit.
TEST(MainMenuTerminal, ALongPasteIsTakenKeyByKey) {
  Scratch dir;
  auto session = start_menu(dir);
  // A letter no entry starts with, so the paste moves nothing and Enter takes the first entry.
  char idle = 'A';
  const auto starts_an_entry = [](char letter) {
    for (const shell::MenuEntry& entry : shell::menu_entries()) {
      const std::string label = entry.label;
      const std::size_t first = label.find_first_not_of(' ');
      if (first != std::string::npos &&
          std::toupper(static_cast<unsigned char>(label[first])) == letter)
        return true;
    }
    return false;
  };
  while (starts_an_entry(idle)) ++idle;
  ASSERT_TRUE(session->paste(std::string(256 * 1024, idle) + "\r"));
  ASSERT_TRUE(session->wait_for_text("File To Process:", 10min)) << session->screen_text();
  EXPECT_NE(session->row_text(0).find("VENTRELLO-SHOWKIT Compress"), std::string::npos);
  session->send("\x1b");  // back to the menu
  ASSERT_TRUE(session->wait_for_text("VENTRELLO-SHOWKIT Companion")) << session->screen_text();
  session->send("\x1b");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
}

TEST(MainMenuTerminal, NoMouseLeavesTheMouseToTheTerminalAndResizingKeepsTheMenu) {
  Scratch dir;
  auto session = start(dir, "--no-mouse");
  ASSERT_TRUE(session->wait_for_text("Leave             ║"));
  session->send(down);
  ASSERT_TRUE(entry_lit(*session, 1));
  EXPECT_FALSE(session->mouse_reporting());
  EXPECT_EQ(session->output().find("\x1b[?1000"), std::string::npos);
  EXPECT_TRUE(session->shrink_and_restore()) << session->screen_text();
  session->send("\x1bx");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
}

// Bytes written and the time until the emulator shows the change, for Down in the menu. A
// move's bytes are those written from its highlight showing until the next one's shows: the
// next Down is the sentinel that tells the move's update came whole (with the start of the
// next one's, which may come in the same read).
TEST(MainMenuTerminal, ADownKeySendsOnlyWhatChanged) {
  Scratch dir;
  auto session = start_menu(dir);
  std::size_t most = 0, total = 0;
  std::chrono::microseconds slowest{0}, latency_total{0};
  const int moves = 24;
  std::size_t shown_at = session->output().size();
  for (int k = 1; k <= moves + 1; ++k) {
    int target = k % static_cast<int>(shell::menu_entries().size());
    auto sent = std::chrono::steady_clock::now();
    session->send(down);
    ASSERT_TRUE(session->wait_until([&] { return lit_entry(*session) == target; }))
        << k << ": " << lit_entry(*session) << "\n"
        << session->screen_text();
    auto latency = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - sent);
    const std::size_t now = session->output().size();
    if (k > 1) {
      most = std::max(most, now - shown_at);
      total += now - shown_at;
    }
    shown_at = now;
    if (k > moves) break;
    slowest = std::max(slowest, latency);
    latency_total += latency;
  }
  session->send("\x1b");
  EXPECT_EQ(session->wait_exit(), 0);
  std::cout << "[ figures  ] Down in the main menu: " << total / moves << " bytes on average, "
            << most << " at most; key to screen " << (latency_total / moves).count()
            << " us on average, " << slowest.count() << " us at most\n";
  RecordProperty("down_key_bytes_average", static_cast<int>(total / moves));
  RecordProperty("down_key_bytes_most", static_cast<int>(most));
  RecordProperty("down_key_to_screen_us", static_cast<int>((latency_total / moves).count()));
  // Two list rows and the help window's title and lines; nowhere near a repainted screen.
  EXPECT_LT(most, 700u);
}

}  // namespace
}  // namespace ventax::terminal
