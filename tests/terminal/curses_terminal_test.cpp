// The text-window layer on a real terminal: a forked child draws through CursesTerminal in a
// pseudo-terminal read by a terminal emulator, and the tests type keys and read the screen.
#include "screen/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>

#include "program/interrupt.h"
#include "program/program_exit.h"
#include "screen/display.h"
#include "screen/fields.h"
#include "shell/startup.h"
#include "terminal/pty_session.h"

namespace ventax::screen {
namespace {

using terminal::PtySession;
using terminal::SessionOptions;
using namespace std::chrono_literals;

// What the program shell does around a run, in small: signals first, a line on the console
// before any window, one Display, and the way out for every kind of end.
int run_like_the_program(const std::function<void(Display&)>& body) {
  program::install_signal_handlers();
  std::printf("BEFORE-PROGRAM\n");
  std::fflush(stdout);
  Display display(std::make_unique<CursesTerminal>());
  int status = 0;
  try {
    body(display);
    display.shut_down();
  } catch (const program::ProgramExit& exit) {
    shell::give_screen_back(display, exit.status);
    if (exit.error_exit) {
      if (const char* message = program::error_message(exit.status)) std::fputs(message, stdout);
    }
    status = exit.status;
  } catch (const TerminalUnavailable& unavailable) {
    std::printf("no screens: %s\n", unavailable.what());
    status = 3;
  }
  std::printf("AFTER-PROGRAM\n");
  return status;
}

// A window with a title and a shade, then every key's code in hex until F10 (a normal end),
// 'q' (error exit 1: the picture stays) or Alt-X (error exit 0).
void echo_keys(Display& display) {
  auto window = display.open_window(
      {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = 0x1E, .border_attr = 0x1F});
  window->set_title("[ Demo ]");
  window->write(0, 0, "READY \xB0\xB1\xB2\xDB");
  window->move_cursor(2, 0);
  for (int count = 1;; ++count) {
    Key key = display.read_key();
    char last[32];
    std::snprintf(last, sizeof last, "key %02d: %04X", count, key);
    window->write(1, 0, last);
    window->print("%04X ", key);
    if (key == keys::f10) return;
    if (key == key_for_char('q')) program::error_exit(program::ExitStatus::failure);
    if (key == keys::alt_x) program::error_exit(program::ExitStatus::success);
  }
}

std::unique_ptr<PtySession> start_echo(SessionOptions options = {}) {
  auto session =
      PtySession::run_function([] { return run_like_the_program(echo_keys); }, std::move(options));
  EXPECT_TRUE(session->wait_for_text("READY")) << session->screen_text();
  return session;
}

void expect_terminal_given_back(const PtySession& session) {
  termios modes = session.modes();
  EXPECT_TRUE(modes.c_lflag & ICANON) << "line editing not restored";
  EXPECT_TRUE(modes.c_lflag & ECHO) << "echo not restored";
  EXPECT_TRUE(modes.c_lflag & ISIG);
  EXPECT_FALSE(session.alternate_screen());
  EXPECT_TRUE(session.cursor().visible);
}

TEST(CursesTerminal, DrawsCodePageGlyphsInSixteenColours) {
  auto session = start_echo();
  EXPECT_TRUE(session->alternate_screen());
  EXPECT_FALSE(session->shows("BEFORE-PROGRAM"));
  EXPECT_EQ(session->row_text(0).substr(0, 3 * 8), "╔═══════");
  EXPECT_NE(session->row_text(0).find("═[ Demo ]═"), std::string::npos);
  EXPECT_EQ(session->row_text(1).substr(0, 3 + 6 + 4 * 3), "║READY ░▒▓█");
  terminal::CellView corner = session->cell(0, 0);
  EXPECT_EQ(corner.fg, 15);  // bright white on blue: colour 15, not bold
  EXPECT_EQ(corner.bg, 4);
  EXPECT_FALSE(corner.bold);
  terminal::CellView text = session->cell(1, 1);
  EXPECT_EQ(text.text, "R");
  EXPECT_EQ(text.fg, 11);  // yellow
  EXPECT_EQ(text.bg, 4);
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
}

TEST(CursesTerminal, KeySequencesArriveAsPcKeyCodes) {
  auto session = start_echo();
  struct Case {
    const char* bytes;
    const char* code;
  };
  const Case cases[] = {
      {"\x1b[A", "4800"},  {"\x1bOB", "5000"},   {"\x1b[D", "4B00"},  {"\x1bOC", "4D00"},
      {"\x1br", "1300"},   {"\x1bP", "1900"},    {"\x1bOP", "3B00"},  {"\x1b[5~", "4900"},
      {"\x1b[6~", "5100"}, {"\x1b[3~", "5300"},  {"\x1b[2~", "5200"}, {"\x1bOH", "4700"},
      {"\x1bOF", "4F00"},  {"\x1b[Z", "0F00"},   {"\t", "0F09"},      {"\x7f", "0E08"},
      {"\r", "1C0D"},      {"a", "1E61"},        {"I", "1749"},       {" ", "3920"},
      {"\x1b", "011B"},    {"\xc3\xa9", "0082"},
  };
  int count = 0;
  for (const Case& c : cases) {
    session->send(c.bytes);
    char expected[32];
    std::snprintf(expected, sizeof expected, "key %02d: %s", ++count, c.code);
    ASSERT_TRUE(session->wait_for_text(expected)) << "sent for " << c.code << ":\n"
                                                  << session->screen_text();
  }
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
}

TEST(CursesTerminal, ANormalEndGivesBackTheScreenAndModes) {
  auto session = start_echo();
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
  EXPECT_EQ(session->row_text(0).substr(0, 14), "BEFORE-PROGRAM");
  EXPECT_EQ(session->row_text(1).substr(0, 13), "AFTER-PROGRAM");
  EXPECT_FALSE(session->shows("READY"));
}

TEST(CursesTerminal, CtrlCEndsWithTheInterruptStatusAndGivesTheTerminalBack) {
  auto session = start_echo();
  session->send("\x03");
  EXPECT_EQ(session->wait_exit(), 2);
  expect_terminal_given_back(*session);
  EXPECT_TRUE(session->shows("BEFORE-PROGRAM"));
  EXPECT_EQ(session->find_row("Error during code expansion"), 1);
  EXPECT_FALSE(session->shows("READY"));
}

TEST(CursesTerminal, TerminationSignalEndsTheKeyWaitAndGivesTheTerminalBack) {
  auto session = start_echo();
  session->send_signal(SIGTERM);
  EXPECT_EQ(session->wait_exit(), 128 + SIGTERM);
  expect_terminal_given_back(*session);
  EXPECT_FALSE(session->shows("READY"));
}

// Reports the terminal library makes into no event: another button, a cell off the terminal,
// a report cut short by an Esc (the library takes the character that ends it as part of it).
// They are passed over; keys after them arrive as typed.
TEST(CursesTerminal, MouseReportsWithNoEventArePassedOver) {
  auto session = start_echo();
  session->send("\x1b[<2;10;5M\x1b[<2;10;5m");  // right button
  session->send("\x1b[<1;10;5M\x1b[<1;10;5m");  // middle button
  session->send("\x1b[<0;-5;-5M");
  session->send("a");
  ASSERT_TRUE(session->wait_for_text("key 01: 1E61")) << session->screen_text();
  session->send("\x1b[<0;12");
  session->send("\x1b");
  session->send("bb");
  ASSERT_TRUE(session->wait_for_text("1E61 3062 ")) << session->screen_text();
  // Every key that came, in the list's row: 'a', then one or both of the 'b's, nothing else.
  std::string codes = session->row_text(3);
  codes = codes.substr(3, codes.find_last_not_of(" ║") - 2);
  EXPECT_TRUE(codes == "1E61 3062" || codes == "1E61 3062 3062") << codes;
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
  EXPECT_FALSE(session->mouse_reporting());
}

// How a SIGSEGV ends the program: the address checker of the sanitizer builds reports it and
// exits with 1.
#if defined(__SANITIZE_ADDRESS__)
constexpr int segv_status = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int segv_status = 1;
#else
constexpr int segv_status = 128 + SIGSEGV;
#endif
#else
constexpr int segv_status = 128 + SIGSEGV;
#endif

// Ends that unwind nothing still give the terminal back: an abort, an exception nobody catches
// (std::terminate) and a crash signal. The program dies as it would have.
TEST(CursesTerminal, EndsWithoutUnwindingGiveTheTerminalBack) {
  struct Case {
    const char* what;
    void (*end)();
    int status;
    // What the screen given back shows: the lines from before the program, or, where the
    // address checker reports the crash, the end of its report, which scrolls them away.
    const char* shown_after;
  };
  const Case cases[] = {
      {"abort", [] { std::abort(); }, 128 + SIGABRT, "BEFORE-PROGRAM"},
      {"terminate", [] { std::terminate(); }, 128 + SIGABRT, "BEFORE-PROGRAM"},
      {"SIGSEGV", [] { std::raise(SIGSEGV); }, segv_status,
       segv_status == 1 ? "ABORTING" : "BEFORE-PROGRAM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto session = PtySession::run_function([&c] {
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      return run_like_the_program([&c](Display& display) {
        auto window = display.open_window({.row = 0, .col = 0, .width = 78, .height = 23});
        window->write(0, 0, "READY");
        display.read_key();
        c.end();
      });
    });
    ASSERT_TRUE(session->wait_for_text("READY")) << session->screen_text();
    EXPECT_TRUE(session->mouse_reporting());
    session->send("k");
    EXPECT_EQ(session->wait_exit(), c.status);
    expect_terminal_given_back(*session);
    EXPECT_FALSE(session->mouse_reporting());
    EXPECT_TRUE(session->shows(c.shown_after)) << session->screen_text();
    EXPECT_FALSE(session->shows("READY"));
  }
}

TEST(CursesTerminal, BelowEightyByTwentyFiveOneLineAsksForRoomAndKeysWait) {
  auto session = start_echo();
  session->send("a");
  ASSERT_TRUE(session->wait_for_text("key 01: 1E61"));
  // The key's line and its code in the list are drawn by one update, which may arrive in parts.
  ASSERT_TRUE(session->wait_until([&] {
    std::string shown = session->screen_text();
    shown.replace(shown.find("key 01: 1E61"), 12, "");
    return shown.find("1E61 ") != std::string::npos;
  }));
  const std::string picture = session->screen_text();

  session->resize(20, 60);
  ASSERT_TRUE(session->wait_for_text("Make the terminal at least 80 x 25 (it is 60 x 20)"));
  std::string expected(20 * 61, ' ');
  for (int row = 0; row < 20; ++row) expected[row * 61 + 60] = '\n';
  expected.replace(10 * 61 + 5, 50, "Make the terminal at least 80 x 25 (it is 60 x 20)");
  EXPECT_EQ(session->screen_text(), expected);
  // Held until the terminal is large enough again (the notice covers the whole terminal, so
  // nothing of the picture could show meanwhile): it comes then, neither lost nor doubled.
  session->send("b");

  session->resize(25, 80);
  ASSERT_TRUE(session->wait_for_text("key 02: 3062")) << session->screen_text();
  session->resize(18, 90);
  ASSERT_TRUE(session->wait_for_text("(it is 90 x 18)"));
  session->resize(25, 80);
  std::string after = picture;
  const std::size_t key_line = after.find("key 01: 1E61");
  after.replace(key_line, 12, "key 02: 3062");
  after.replace(after.find("1E61 "), 10, "1E61 3062 ");
  EXPECT_TRUE(session->wait_until([&] { return session->screen_text() == after; }))
      << session->screen_text();
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
}

TEST(CursesTerminal, ALargerTerminalShowsThePictureCentredOnPlainCells) {
  auto session = start_echo({.rows = 40, .cols = 120});
  ASSERT_TRUE(session->wait_until([&] { return session->cell(31, 99).text == "╝"; }))
      << session->screen_text();
  EXPECT_EQ(session->find_row("═[ Demo ]═"), 7);
  EXPECT_EQ(session->cell(7, 20).text, "╔");
  EXPECT_EQ(session->row_text(8).substr(20, 3 + 6 + 4 * 3), "║READY ░▒▓█");
  EXPECT_EQ(session->cell(8, 21).fg, 11);
  for (int row = 0; row < 40; ++row) {
    for (int col = 0; col < 120; ++col) {
      if (row >= 7 && row < 32 && col >= 20 && col < 100) continue;
      terminal::CellView cell = session->cell(row, col);
      ASSERT_EQ(cell.text, " ") << row << "," << col;
      ASSERT_EQ(cell.bg, 0) << row << "," << col;
    }
  }
  session->send("a");
  ASSERT_TRUE(session->wait_for_text("key 01: 1E61"));
  EXPECT_EQ(session->find_row("key 01: 1E61"), 9);
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
}

// The terminal library keeps copies of every cell of the terminal it is told of; the screens
// tell it of at most 320 x 100 whatever the terminal's size, and stand where they would on such
// a terminal. A 10000 x 10000 terminal fits in 64 MB more than the child holds at the start.
TEST(CursesTerminal, AHugeTerminalCostsNoMoreThanABoundedOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory does not fit a data limit";
#endif
  auto session = PtySession::run_function(
      [] {
        winsize huge{};
        huge.ws_row = huge.ws_col = 10000;
        ioctl(STDIN_FILENO, TIOCSWINSZ, &huge);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        rlimit limit{};
        getrlimit(RLIMIT_DATA, &limit);
        rlimit tight{static_cast<rlim_t>(usage.ru_maxrss) * 1024 + (64u << 20), limit.rlim_max};
        setrlimit(RLIMIT_DATA, &tight);
        return run_like_the_program(echo_keys);
      },
      {.rows = 100, .cols = 320});
  ASSERT_TRUE(session->wait_until([&] { return session->cell(61, 199).text == "╝"; }))
      << session->screen_text();
  EXPECT_EQ(session->cell(37, 120).text, "╔");
  session->send("a");
  ASSERT_TRUE(session->wait_for_text("key 01: 1E61"));
  EXPECT_EQ(session->find_row("key 01: 1E61"), 39);
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
}

TEST(CursesTerminal, AltXEndsThroughTheErrorExitWithTheScreenGivenBack) {
  auto session = start_echo();
  session->send("\x1bx");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
  EXPECT_FALSE(session->shows("READY"));
}

TEST(CursesTerminal, ReleaseLeavesTheLastPictureOnTheUsersScreen) {
  auto session = start_echo({.rows = 30});  // room for the line before, the picture, the line after
  session->send("a");
  ASSERT_TRUE(session->wait_for_text("1E61"));
  session->send("q");
  EXPECT_EQ(session->wait_exit(), 1);
  expect_terminal_given_back(*session);
  EXPECT_EQ(session->find_row("BEFORE-PROGRAM"), 0);
  int top = session->find_row("═[ Demo ]═");
  ASSERT_EQ(top, 1) << session->screen_text();
  EXPECT_EQ(session->find_row("AFTER-PROGRAM"), 26);
  EXPECT_EQ(session->row_text(top + 1).substr(0, 3 + 6 + 4 * 3), "║READY ░▒▓█");
  EXPECT_NE(session->row_text(top + 2).find("key 02: 1071"), std::string::npos);
  EXPECT_NE(session->row_text(top + 3).find("1E61 1071"), std::string::npos);
  terminal::CellView text = session->cell(top + 1, 1);
  EXPECT_EQ(text.fg, 11);
  EXPECT_EQ(text.bg, 4);
  EXPECT_EQ(session->cell(top, 0).fg, 15);
  // The picture's 25 rows, then the program's last line below them.
  EXPECT_EQ(session->output().substr(session->output().size() - 15), "AFTER-PROGRAM\r\n");
}

TEST(CursesTerminal, ReleaseLeavesOutPlainBlankRowsAtTheBottomOfThePicture) {
  auto session = PtySession::run_function([] {
    return run_like_the_program([](Display& display) {
      auto window = display.open_window({.row = 0, .col = 0, .width = 20, .height = 2});
      window->write(1, 0, "SMALL");
      display.read_key();
      program::error_exit(program::ExitStatus::failure);
    });
  });
  ASSERT_TRUE(session->wait_for_text("SMALL"));
  session->send("x");
  EXPECT_EQ(session->wait_exit(), 1);
  EXPECT_EQ(session->find_row("BEFORE-PROGRAM"), 0);
  EXPECT_EQ(session->find_row("SMALL"), 3);
  EXPECT_EQ(session->find_row("AFTER-PROGRAM"), 5);  // right below the window's frame
}

TEST(CursesTerminal, EightColourTerminalShowsBrightAsBold) {
  auto session = start_echo({.term = "xterm"});
  terminal::CellView text = session->cell(1, 1);
  EXPECT_EQ(text.fg, 3);
  EXPECT_EQ(text.bg, 4);
  EXPECT_TRUE(text.bold);
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
}

TEST(CursesTerminal, WithoutUnicodeBoxesAndShadesUseLineDrawing) {
  auto session = start_echo({.locale = "C"});
  // The terminal's line-drawing set: single lines for double ones, one shade for all three,
  // and '#' for the block, which xterm's set lacks.
  EXPECT_EQ(session->row_text(0).substr(0, 9), "┌──");
  EXPECT_EQ(session->cell(0, 79).text, "┐");
  EXPECT_EQ(session->cell(1, 0).text, "│");
  EXPECT_EQ(session->row_text(1).substr(3, 6 + 3 * 3 + 1), "READY ▒▒▒#");
  EXPECT_EQ(session->row_text(24).substr(0, 9), "└──");
  EXPECT_EQ(session->cell(24, 79).text, "┘");
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
}

TEST(CursesTerminal, RefusesWithAReasonAndLeavesTheTerminalAlone) {
  struct Case {
    const char* what;
    SessionOptions options;
    const char* reason;
  };
  const Case cases[] = {
      {"TERM unset", {.term = ""}, "no screens: TERM is not set; the screens need a terminal"},
      {"unknown TERM",
       {.term = "no-such-terminal"},
       "no screens: unknown terminal type 'no-such-terminal' in TERM"},
      {"too small",
       {.rows = 20, .cols = 70},
       "no screens: the terminal is 70 x 20; the screens need at least 80 x 25"},
      {"too narrow",
       {.rows = 30, .cols = 79},
       "no screens: the terminal is 79 x 30; the screens need at least 80 x 25"},
  };
  for (const Case& c : cases) {
    auto session =
        PtySession::run_function([] { return run_like_the_program(echo_keys); }, c.options);
    EXPECT_EQ(session->wait_exit(), 3) << c.what;
    EXPECT_EQ(session->output(),
              std::string("BEFORE-PROGRAM\r\n") + c.reason + "\r\nAFTER-PROGRAM\r\n")
        << c.what;
  }
}

TEST(CursesTerminal, RefusesWithoutAControllingTerminal) {
  auto session = PtySession::run_function([] {
    // Only a process that leads no group can start a session without a terminal.
    pid_t child = fork();
    if (child == 0) {
      setsid();
      int null = open("/dev/null", O_RDONLY);
      dup2(null, STDIN_FILENO);
      std::exit(run_like_the_program(echo_keys));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
  });
  EXPECT_EQ(session->wait_exit(), 3);
  EXPECT_TRUE(session->shows("no screens: no terminal to show the screens on"));
}

TEST(CursesTerminal, ShutDownThenDrawingAgainTakesTheTerminalBack) {
  auto session = PtySession::run_function([] {
    return run_like_the_program([](Display& display) {
      auto first = display.open_window({.row = 2, .col = 2, .width = 20, .height = 1});
      first->write(0, 0, "FIRST");
      display.read_key();
      display.shut_down();
      std::printf("BETWEEN\n");
      std::fflush(stdout);
      first->write(0, 0, "AGAIN");
      display.read_key();
    });
  });
  ASSERT_TRUE(session->wait_for_text("FIRST"));
  session->send("x");
  ASSERT_TRUE(session->wait_for_text("AGAIN")) << session->screen_text();
  EXPECT_TRUE(session->alternate_screen());
  EXPECT_FALSE(session->shows("BETWEEN"));
  session->send("x");
  EXPECT_EQ(session->wait_exit(), 0);
  expect_terminal_given_back(*session);
  EXPECT_EQ(session->find_row("BEFORE-PROGRAM"), 0);
  EXPECT_EQ(session->find_row("BETWEEN"), 1);
  EXPECT_EQ(session->find_row("AFTER-PROGRAM"), 2);
}

TEST(CursesTerminal, FieldShowsTheCursorAtTheCellBeingTyped) {
  auto session = PtySession::run_function([] {
    std::string result;
    int status = run_like_the_program([&](Display& display) {
      auto window = display.open_window({.row = 7, .col = 0, .width = 78, .height = 1});
      TextField field{.row = 0, .col = 2, .prompt = "Text: ", .width = 6};
      edit_field(*window, field);
      result = field.text;
    });
    std::printf("[%s]\n", result.c_str());
    return status;
  });
  ASSERT_TRUE(session->wait_for_text("Text: ░░░░░░"));
  EXPECT_EQ(session->cursor().row, 8);
  EXPECT_EQ(session->cursor().col, 9);
  EXPECT_TRUE(session->cursor().visible);
  session->send("abc");
  ASSERT_TRUE(session->wait_for_text("Text: abc░░░"));
  session->send("\x1b[D\x1b[D");
  ASSERT_TRUE(session->wait_until([&] { return session->cursor().col == 10; }));
  session->send("\x1b[3~\r");
  EXPECT_EQ(session->wait_exit(), 0);
  EXPECT_TRUE(session->shows("[ac    ]"));
}

}  // namespace
}  // namespace ventax::screen

namespace ventax::screen {
namespace {

// A letter fills row 5 of the window with itself (a whole changed line); a digit changes one
// cell of row 7. F10 ends.
void line_per_key(Display& display) {
  auto window = display.open_window(
      {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = 0x17, .border_attr = 0x1F});
  window->write(0, 0, "READY");
  for (;;) {
    Key key = display.read_key();
    if (key == keys::f10) return;
    char c = static_cast<char>(char_code(key));
    if (c >= '0' && c <= '9') {
      window->write(7, 10, std::string(1, c));
    } else {
      window->write(5, 0, std::string(78, c));
    }
  }
}

// Bytes the program wrote to the terminal for one key's update and a sentinel digit's after it,
// and the time from sending the key until the emulator showed its change. The sentinel is sent
// once the key's change shows; its own change showing means the key's update came whole.
struct Update {
  std::size_t bytes;
  std::chrono::microseconds latency;
};

std::string digit_row(char digit) { return std::string("║") + std::string(10, ' ') + digit; }

Update measure(PtySession& session, const std::string& key, const std::string& shown,
               char sentinel) {
  std::size_t before = session.output().size();
  auto sent = std::chrono::steady_clock::now();
  session.send(key);
  if (!session.wait_for_text(shown)) {
    ADD_FAILURE() << "not shown: " << shown << "\n" << session.screen_text();
    return {0, {}};
  }
  auto latency = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - sent);
  session.send(std::string(1, sentinel));
  if (!session.wait_for_text(digit_row(sentinel))) {
    ADD_FAILURE() << "sentinel not shown: " << sentinel << "\n" << session.screen_text();
  }
  return {session.output().size() - before, latency};
}

TEST(CursesTerminal, AnUpdateSendsOnlyTheChangedCells) {
  auto session = PtySession::run_function([] { return run_like_the_program(line_per_key); });
  ASSERT_TRUE(session->wait_for_text("READY"));
  std::size_t line_and_cell = 0, two_cells = 0;
  std::chrono::microseconds total{0};
  const std::string letters = "abcdefghijklmnopqrst";
  for (std::size_t k = 0; k < letters.size(); ++k) {
    const char letter = letters[k];
    Update update = measure(*session, std::string(1, letter), std::string(78, letter),
                            static_cast<char>('0' + k % 2));
    line_and_cell = std::max(line_and_cell, update.bytes);
    total += update.latency;
  }
  for (char digit : std::string("2468")) {
    Update update = measure(*session, std::string(1, digit), digit_row(digit), digit + 1);
    two_cells = std::max(two_cells, update.bytes);
    total += update.latency;
  }
  // Esc alone waits for the terminal's escape delay before it counts as Esc.
  std::string arrows;
  for (int i = 0; i < 78; ++i) arrows += "←";
  Update esc = measure(*session, "\x1b", arrows, '0');
  session->send("\x1b[21~");
  EXPECT_EQ(session->wait_exit(), 0);
  auto average = total / 24;
  std::cout << "[ figures  ] a changed line of 78 cells and a changed cell: at most "
            << line_and_cell << " bytes; two changed cells: at most " << two_cells
            << " bytes; key to screen: " << average.count() << " us on average, Esc "
            << esc.latency.count() << " us\n";
  RecordProperty("bytes_for_a_changed_line_and_cell", static_cast<int>(line_and_cell));
  RecordProperty("bytes_for_two_changed_cells", static_cast<int>(two_cells));
  RecordProperty("key_to_screen_us", static_cast<int>(average.count()));
  // An update costs its cells, a cursor move and colour changes (ncurses also sets the colours
  // back after each update): far from a repainted line, let alone a screen of 2000 cells.
  EXPECT_LT(line_and_cell, 78u + 60u + 60u);
  EXPECT_LT(two_cells, 60u + 60u);
}

}  // namespace
}  // namespace ventax::screen
