/*
 * Runs a program or a function in a child process attached to a pseudo-terminal and feeds
 * everything the child writes into a libvterm screen, so tests can read cells, rows, the cursor
 * and the modes as a user would see them. The constructor points vterm's output callback at the
 * master, so the emulator's answers to status queries reach the child. pump reads one chunk from
 * the master and hands it to feed, which rewrites a few sequences before vterm sees them.
 * wait_until pumps in slices of at most 50 ms until a predicate holds, and once the master reports
 * the end of output it reaps the child to record its exit status. Input goes the other way through
 * send, paste, click and wheel.
 */
#include "terminal/pty_session.h"

#include "text/cp437.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

namespace ventax::terminal {

// Callbacks given to libvterm with the session as the user pointer; they set the session's flags
// and write to its master.
struct VtermHooks {
  // Any mouse mode other than none counts as reporting; returning 1 tells vterm the property was
  // accepted.
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) session->alternate_screen_ = value->boolean != 0;
    if (prop == VTERM_PROP_MOUSE)
      session->mouse_reporting_ = value->number != VTERM_PROP_MOUSE_NONE;
    return 1;
  }
  // Answers of the terminal (to status queries) go back to the program.
  static void output(const char* bytes, std::size_t length, void* user) {
    auto* session = static_cast<PtySession*>(user);
    // Loops over partial writes; on an error or a zero-byte write the rest is silently dropped.
    while (length > 0) {
      ssize_t n = ::write(session->master_, bytes, length);
      if (n <= 0) return;
      bytes += n;
      length -= static_cast<std::size_t>(n);
    }
  }
};

namespace {

// Only settermprop is hooked; screen contents are read on demand through cell rather than from
// damage callbacks.
const VTermScreenCallbacks screen_callbacks = {nullptr, nullptr, nullptr, &VtermHooks::settermprop,
                                               nullptr, nullptr, nullptr, nullptr};

// Yields -1 for the default colour, the palette index for an indexed colour, and -2 otherwise.
int colour_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct RGB colour: no program here sets one
}

// In the child: the environment the options ask for.
void prepare_child(const SessionOptions& options) {
  // An empty term removes TERM altogether instead of setting it to an empty string.
  if (options.term.empty()) {
    unsetenv("TERM");
  } else {
    setenv("TERM", options.term.c_str(), 1);
  }
  setenv("LC_ALL", options.locale.c_str(), 1);
  // Removed so that curses takes its size from the pty's window size and not from inherited
  // variables.
  unsetenv("LINES");
  unsetenv("COLUMNS");
  // Applied last, so these entries can override TERM and LC_ALL; an entry without a value unsets
  // the variable.
  for (const auto& [name, value] : options.env) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // Exit code 98 marks a failed chdir, apart from 127 for a failed exec and 99 for a function that
  // threw.
  if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(98);
}

pid_t fork_in_pty(const SessionOptions& options, int& master) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  std::fflush(nullptr);  // the child must not write the test's buffered output again
  // The child gets the slave side as its standard streams and controlling terminal; the parent
  // keeps the master.
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  return pid;
}

}  // namespace

PtySession::PtySession(pid_t pid, int master, int rows, int cols)
    : pid_(pid), master_(master), rows_(rows), cols_(cols) {
  // Keeps this master from being inherited by programs that later sessions exec.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  vt_ = vterm_new(rows, cols);
  // feed passes whole UTF-8 characters, so vterm must decode UTF-8.
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermHooks::output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
  // The alternate screen is enabled so a program switching to it is drawn there; the reset is a
  // hard one.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

std::unique_ptr<PtySession> PtySession::run_program(const std::vector<std::string>& argv,
                                                    SessionOptions options) {
  int master = -1;
  pid_t pid = fork_in_pty(options, master);
  if (pid == 0) {
    prepare_child(options);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The pointers refer to the child's copy of argv; execvp returns only on failure.
    execvp(args[0], args.data());
    std::fprintf(stderr, "cannot run %s\n", args[0]);
    _exit(127);
  }
  return std::unique_ptr<PtySession>(new PtySession(pid, master, options.rows, options.cols));
}

std::unique_ptr<PtySession> PtySession::run_function(std::function<int()> body,
                                                     SessionOptions options) {
  int master = -1;
  pid_t pid = fork_in_pty(options, master);
  if (pid == 0) {
    prepare_child(options);
    // The status reported if body throws.
    int status = 99;
    try {
      status = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "uncaught exception: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "uncaught exception\n");
    }
    // _exit skips stdio flushing and atexit handlers, so buffered output is flushed by hand first.
    std::fflush(nullptr);
    _exit(status);
  }
  return std::unique_ptr<PtySession>(new PtySession(pid, master, options.rows, options.cols));
}

PtySession::~PtySession() {
  // An empty status means the child is not yet reaped: it is killed and waited for so no zombie is
  // left.
  if (!status_) {
    kill(pid_, SIGKILL);
    reap(true);
  }
  ::close(master_);
  vterm_free(vt_);
}

void PtySession::send(std::string_view bytes) {
  // Goes through the same blocking write loop as vterm's answers.
  VtermHooks::output(bytes.data(), bytes.size(), this);
}

// The master is made non-blocking so a large paste cannot deadlock with a child that is itself
// blocked writing output; between writes, pending output is pumped. Blocking restores the flags on
// every return; a poll that times out leaves revents empty and the loop retries.
bool PtySession::paste(std::string_view bytes) {
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  struct Blocking {
    int fd, flags;
    ~Blocking() { fcntl(fd, F_SETFL, flags); }
  } restore{master_, flags};
  while (!bytes.empty()) {
    pollfd entry{master_, POLLIN | POLLOUT, 0};
    if (poll(&entry, 1, 1000) < 0 && errno != EINTR) return false;
    if (entry.revents & (POLLIN | POLLHUP)) {
      if (!pump(0ms)) return false;
    }
    if (entry.revents & POLLOUT) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  return true;
}

void PtySession::click(int row, int col) {
  // SGR mouse encoding with 1-based column then row: a press (M) and release (m) of button 0. For
  // row 2, column 5 it sends "ESC[<0;6;3M" then "ESC[<0;6;3m".
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  send("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
}

void PtySession::clicks(const std::vector<std::pair<int, int>>& cells) {
  std::string bytes;
  for (auto [row, col] : cells) {
    const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    bytes += "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
  }
  // All clicks go out in one write so they reach the child together.
  send(bytes);
}

void PtySession::wheel(int row, int col, bool down) {
  // Button code 64 is wheel up and 65 wheel down; a press only, with no release.
  send("\x1b[<" + std::string(down ? "65;" : "64;") + std::to_string(col + 1) + ";" +
       std::to_string(row + 1) + "M");
}

void PtySession::send_signal(int signal_number) {
  // Once the child is reaped its pid could belong to another process, so no signal is sent.
  if (!status_) kill(pid_, signal_number);
}

void PtySession::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // vterm is resized first; setting the size on the master makes the kernel signal the child's
  // foreground group with SIGWINCH.
  ioctl(master_, TIOCSWINSZ, &size);
}

bool PtySession::shrink_and_restore() {
  wait_until([] { return false; }, 150ms);  // the rest of the picture, if it is still coming
  const std::string before = screen_text();
  resize(20, 60);
  // Relies on the program's own message for a too-small terminal.
  if (!wait_for_text("Make the terminal at least 80 x 25 (it is 60 x 20)")) return false;
  resize(25, 80);
  // Passes only if the restored screen matches the earlier picture exactly.
  return wait_until([&] { return screen_text() == before; });
}

// Returns false only once the child's side is gone; a timeout, a poll error or EINTR/EAGAIN count
// as nothing arriving and return true.
bool PtySession::pump(std::chrono::milliseconds timeout) {
  if (closed_) return false;
  pollfd entry{master_, POLLIN, 0};
  int ready = poll(&entry, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return true;
  char buffer[4096];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    // output_ keeps the raw bytes before feed rewrites them.
    output_.append(buffer, static_cast<std::size_t>(n));
    feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  closed_ = true;  // EIO: every copy of the child's side is closed
  return false;
}

void PtySession::feed(std::string_view bytes) {
  // carry_ holds an escape sequence or UTF-8 character cut off by the previous read, so it is
  // joined with the new bytes.
  std::string input = carry_ + std::string(bytes);
  carry_.clear();
  std::string out;
  std::size_t i = 0;
  while (i < input.size()) {
    auto byte = static_cast<unsigned char>(input[i]);
    if (byte == 0x1b) {
      std::size_t end = i + 1;
      if (end < input.size() && input[end] == '[') {
        ++end;
        while (end < input.size() && input[end] >= 0x20 && input[end] <= 0x3f) ++end;
      } else {
        while (end < input.size() && input[end] >= 0x20 && input[end] <= 0x2f) ++end;
      }
      // No final byte yet: the sequence is kept for the next read.
      if (end >= input.size()) {  // cut off: finish it with the next read
        carry_ = input.substr(i);
        break;
      }
      std::string_view sequence(input.data() + i, end + 1 - i);
      // CSI n b repeats the last printed character n times; it is expanded here, a missing count
      // meaning 1. After "x", "ESC[3b" becomes "xxx".
      if (sequence.size() > 2 && sequence[1] == '[' && sequence.back() == 'b' &&
          sequence.find_first_not_of("0123456789", 2) == sequence.size() - 1) {
        int count = sequence.size() > 3 ? std::atoi(std::string(sequence.substr(2)).c_str()) : 1;
        for (int k = 0; k < count; ++k) out += last_char_;
      } else if (sequence.size() > 4 && sequence.substr(0, 3) == "\x1b[?" &&
                 (sequence.back() == 'h' || sequence.back() == 'l') &&
                 sequence.find(';') != std::string_view::npos) {
        // This emulator takes only the first mode of a list ("CSI ? 1006;1000 h"): one each.
        std::string_view modes = sequence.substr(3, sequence.size() - 4);
        // Splits at each ';' up to the end: "ESC[?1006;1000h" becomes "ESC[?1006h" and
        // "ESC[?1000h".
        for (std::size_t from = 0; from <= modes.size();) {
          std::size_t to = std::min(modes.find(';', from), modes.size());
          out += "\x1b[?" + std::string(modes.substr(from, to - from)) + sequence.back();
          from = to + 1;
        }
      } else {
        out += sequence;
      }
      i = end + 1;
      continue;
    }
    // Length from the UTF-8 lead byte; a stray continuation byte passes as a single byte.
    std::size_t length = byte < 0x80    ? 1
                         : byte >= 0xF0 ? 4
                         : byte >= 0xE0 ? 3
                         : byte >= 0xC0 ? 2
                                        : 1;
    if (i + length > input.size()) {
      carry_ = input.substr(i);
      break;
    }
    std::string character = input.substr(i, length);
    // Control characters do not change the character a later repeat copies.
    if (byte >= 0x20 && byte != 0x7f) last_char_ = character;
    out += character;
    i += length;
  }
  vterm_input_write(vt_, out.data(), out.size());
  // Screen cells are current as soon as feed returns.
  vterm_screen_flush_damage(screen_);
}

void PtySession::reap(bool block) {
  if (status_) return;
  int raw = 0;
  pid_t done = waitpid(pid_, &raw, block ? 0 : WNOHANG);
  if (done != pid_) return;
  // Like a shell: a normal exit gives its code, a signal gives 128 plus its number, so SIGKILL
  // gives 137.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

bool PtySession::wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Checked before each pump, so a predicate already true succeeds even with no time left.
    if (done()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    // Once the master is closed the child may not have exited yet; the short sleep avoids a busy
    // loop until it can be reaped, and a reaped child gets one last check.
    if (!pump(std::min(left, std::chrono::milliseconds(50)))) {
      // Nothing more can come; the child's end is near.
      reap(false);
      if (status_) return done();
      std::this_thread::sleep_for(2ms);
    }
  }
}

bool PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
  return wait_until([&] { return shows(text); }, timeout);
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout) {
  // Reaps only after the master is closed; an empty result means the child was not reaped within
  // the timeout.
  wait_until([&] { return closed_ && (reap(false), status_.has_value()); }, timeout);
  return status_;
}

std::string PtySession::row_text(int row) const {
  std::string out;
  for (int col = 0; col < cols_; ++col) out += cell(row, col).text;
  return out;
}

std::string PtySession::screen_text() const {
  std::string out;
  // Every row ends with a newline, the last one included.
  for (int row = 0; row < rows_; ++row) out += row_text(row) + "\n";
  return out;
}

bool PtySession::shows(std::string_view text) const { return find_row(text) >= 0; }

int PtySession::find_row(std::string_view text) const {
  for (int row = 0; row < rows_; ++row) {
    // Text that wraps across two rows is not found.
    if (row_text(row).find(text) != std::string::npos) return row;
  }
  return -1;
}

CellView PtySession::cell(int row, int col) const {
  VTermScreenCell raw{};
  CellView view;
  // A position outside the screen gives a default CellView.
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw)) return view;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
    text::append_utf8(view.text, static_cast<char32_t>(raw.chars[i]));
  }
  // An empty cell reads as a space so each column of row_text keeps its place.
  if (view.text.empty()) view.text = " ";
  view.fg = colour_index(raw.fg, true);
  view.bg = colour_index(raw.bg, false);
  view.bold = raw.attrs.bold;
  view.blink = raw.attrs.blink;
  view.reverse = raw.attrs.reverse;
  return view;
}

CursorView PtySession::cursor() const {
  VTermPos position{};
  // The position vterm tracks, not one asked of the program.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return CursorView{position.row, position.col, cursor_visible_};
}

termios PtySession::modes() const {
  termios modes{};
  // The pty pair's line settings as seen through the master.
  tcgetattr(master_, &modes);
  return modes;
}

}  // namespace ventax::terminal
