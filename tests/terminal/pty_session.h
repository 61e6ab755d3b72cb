// Runs a program, or a function in a forked child, in a pseudo-terminal read by a terminal
// emulator (libvterm), so tests can type real key sequences and read the screen back: cell
// text, colours and attributes, the cursor, the terminal's modes after the program ended, the
// exit status, and every byte the program wrote.
//
//   auto session = PtySession::run_program({VENTAX_BINARY}, {.term = "xterm"});
//   ASSERT_TRUE(session->wait_for_text("Companion"));
//   session->send("\x1b[B\r");        // Down, Enter
//   EXPECT_EQ(session->wait_exit(), 0);
//
// Waits read the child's output as it comes and end as soon as their condition holds; their
// timeouts only bound a test that would otherwise hang.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace ventax::terminal {

using namespace std::chrono_literals;

struct SessionOptions {
  int rows = 25;
  int cols = 80;
  std::string term = "xterm-256color";  // empty: TERM unset
  std::string locale = "C.UTF-8";       // LC_ALL
  // Further environment settings; a value of nothing removes the variable.
  std::vector<std::pair<std::string, std::optional<std::string>>> env = {};
  std::string cwd = {};  // empty: the test's own
};

struct CellView {
  std::string text;  // UTF-8; a blank for an empty cell
  int fg = -1;       // palette index, -1 for the terminal's default colour
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

struct CursorView {
  int row = 0;
  int col = 0;
  bool visible = true;
};

class PtySession {
 public:
  // Runs argv[0] (looked up in PATH when it has no '/').
  static std::unique_ptr<PtySession> run_program(const std::vector<std::string>& argv,
                                                 SessionOptions options = {});
  // Runs `body` in a forked child whose standard streams and controlling terminal are the
  // pseudo-terminal; its result is the exit status (an escaping exception gives 99).
  static std::unique_ptr<PtySession> run_function(std::function<int()> body,
                                                  SessionOptions options = {});
  // Kills a child that is still running.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Bytes as a keyboard sends them: "\x1b[A" Up, "\x1bx" Alt-X, "\x03" Ctrl-C, "\r" Enter.
  void send(std::string_view bytes);
  // The same for more bytes than the terminal holds at once (a paste): the program's output is
  // read meanwhile, so that neither side waits for the other. False when the child's side closed
  // before all were written.
  bool paste(std::string_view bytes);
  // What xterm sends in its SGR form for a press and release of the first button, or a wheel
  // step, at a cell (from 0) of the terminal.
  void click(int row, int col);
  // Such presses and releases at several cells in one write, as quick clicks can arrive.
  void clicks(const std::vector<std::pair<int, int>>& cells);
  void double_click(int row, int col) { clicks({{row, col}, {row, col}}); }
  void wheel(int row, int col, bool down);

  // Sends a signal to the child (SIGTERM, SIGHUP...).
  void send_signal(int signal_number);
  // Changes the terminal's size, as a user dragging the window does: the child gets SIGWINCH.
  void resize(int rows, int cols);
  // Makes the terminal 60 x 20, waits for the line that asks for 80 x 25, then makes it 80 x 25
  // again; true when the screen then comes back exactly as it was.
  bool shrink_and_restore();

  // Reads the child's output until `done` holds (true), or the child has ended or the time is
  // up without it (false).
  bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
  // Waits until the screen shows the text (UTF-8) somewhere on one row.
  bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = 10s);
  // Waits for the child to end; its exit status (128 + the signal when a signal ended it), or
  // nothing when it is still running after the timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 10s);

  bool ended() const { return status_.has_value(); }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::string row_text(int row) const;  // every cell of the row, UTF-8
  std::string screen_text() const;      // the rows, each ended by '\n'
  bool shows(std::string_view text) const;
  // The first row showing the text, or -1.
  int find_row(std::string_view text) const;
  CellView cell(int row, int col) const;
  CursorView cursor() const;
  bool alternate_screen() const { return alternate_screen_; }
  // Whether the terminal reports the mouse to the program now (any mode of xterm's).
  bool mouse_reporting() const { return mouse_reporting_; }

  // Everything the child wrote, byte for byte.
  const std::string& output() const { return output_; }
  // The terminal's modes as the child left them (or has them now).
  termios modes() const;

 private:
  PtySession(pid_t pid, int master, int rows, int cols);
  // Reads what is there within the time given; false once the child's side is closed.
  bool pump(std::chrono::milliseconds timeout);
  // Passes output to the emulator, spelling out "repeat the last character n times" (CSI n b),
  // which terminfo offers for xterm and this emulator does not know, and splitting lists of
  // private modes, of which it takes only the first.
  void feed(std::string_view bytes);
  void reap(bool block);

  friend struct VtermHooks;

  pid_t pid_;
  int master_;
  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::string carry_;      // an escape sequence or character cut by the end of a read
  std::string last_char_;  // the last character shown, for CSI n b
  bool closed_ = false;
  std::optional<int> status_;
  bool cursor_visible_ = true;
  bool alternate_screen_ = false;
  bool mouse_reporting_ = false;
};

}  // namespace ventax::terminal
