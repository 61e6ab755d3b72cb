#include "screen/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "program/interrupt.h"
#include "program/locale.h"
#include "screen/emergency_restore.h"
#include "screen/key_input.h"
#include "screen/terminal_check.h"
#include "screen/terminal_colours.h"
#include "screen/terminal_type.h"
#include "text/cp437.h"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

// From the terminal library's term.h, whose capability macros (lines, columns ...) would clash
// with ordinary names here.
extern "C" int tputs(const char* value, int lines_affected, int (*put)(int));

namespace ventax::screen {

namespace {

constexpr int poll_ms = 50;
constexpr int escape_delay_ms = 25;
constexpr int gather_limit = 16;  // input units read at once after an ESC
// The largest terminal the terminal library is told of: it keeps a few copies of every cell,
// so a terminal of any size costs at most as much as 4 x 4 pictures. A larger terminal shows
// the picture where this one would, at its top left.
constexpr int tallest = 4 * Screen::rows;
constexpr int widest = 4 * Screen::cols;

// A terminfo string, or null when the terminal has none.
const char* capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

std::string* padded_output = nullptr;

extern "C" int collect_padded(int character) {
  padded_output->push_back(static_cast<char>(character));
  return character;
}

// A capability's bytes as the terminal library sends them: its padding ("$<50>") turned into
// delays or pad characters, never written as it stands.
std::string padded(const char* value) {
  std::string bytes;
  padded_output = &bytes;
  tputs(value, 1, collect_padded);
  padded_output = nullptr;
  return bytes;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Ctrl-S and Ctrl-Q are keys while the screens run: with output flow control on, a Ctrl-S
// (typed or pasted) would stop every later drawing until a Ctrl-Q. The terminal library keeps
// the modes set here as the program's and gives back the user's own on every way out.
void stop_flow_control(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0 || (modes.c_iflag & IXON) == 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  if (tcsetattr(fd, TCSADRAIN, &modes) == 0) def_prog_mode();
}

// What undoes the terminal library's changes to the terminal when there is no time to ask it:
// mouse reporting off, the keypad's own mode, plain colours, the cursor shown and the user's
// screen back.
std::string farewell_bytes(bool mouse_on) {
  std::string bytes;
  if (mouse_on) {
    if (const char* mouse = capability("XM")) {
      bytes += padded(tiparm(mouse, 0));
    } else if (capability("kmous") != nullptr) {
      bytes += "\x1b[?1000l";
    }
  }
  for (const char* name : {"rmkx", "sgr0", "cnorm", "rmcup"}) {
    if (const char* value = capability(name)) bytes += padded(value);
  }
  return bytes;
}

}  // namespace

struct CursesTerminal::State {
  enum class Mode { off, on, suspended };
  Mode mode = Mode::off;
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  bool utf8 = false;
  bool alternate_screen = false;
  PairPlan pairs;
  wchar_t glyphs[256] = {};
  Screen shown;
  bool full_repaint = true;
  int cursor_visibility = -1;
  std::deque<TermInput> pending;
  bool mouse_wanted = true;
  termios user_modes{};  // the terminal's modes before the start
  std::string farewell;  // farewell_bytes() for this terminal
  // Where the picture stands on a terminal larger than it; too_small while the terminal is
  // below 80 x 25 and shows the size notice instead.
  int top = 0;
  int left = 0;
  bool too_small = false;
  int size_rows = 0;  // the terminal's size; LINES and COLS are at most tallest and widest
  int size_cols = 0;
  std::deque<Key> held;  // typed while the terminal was too small

  void start();
  void arm() { arm_emergency_restore(fileno(out), user_modes, farewell); }
  void open_terminal(const char* term);
  void close_files();
  void fit();
  bool check_size();
  void use_size(int terminal_rows, int terminal_cols);
  void draw_cell(int row, int col, const Cell& cell);
  void draw(const Screen& picture);
  void draw_size_notice();
  bool take(int kind, wint_t character);
  std::string picture_bytes() const;
};

// Places the picture for the terminal's size now and has everything drawn again, the terminal
// cleared first: after a resize the terminal may show anything.
void CursesTerminal::State::fit() {
  too_small = size_rows < Screen::rows || size_cols < Screen::cols;
  top = too_small ? 0 : (LINES - Screen::rows) / 2;
  left = too_small ? 0 : (COLS - Screen::cols) / 2;
  full_repaint = true;
  clearok(curscr, TRUE);
}

// Takes the terminal's size and tells the terminal library of it, no larger than tallest x
// widest.
void CursesTerminal::State::use_size(int terminal_rows, int terminal_cols) {
  size_rows = terminal_rows;
  size_cols = terminal_cols;
  const int library_rows = std::min(size_rows, tallest);
  const int library_cols = std::min(size_cols, widest);
  // The library takes LINES and COLUMNS over the terminal's own size when it looks again.
  setenv("LINES", std::to_string(library_rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(library_cols).c_str(), 1);
  if (screen != nullptr && (library_rows != LINES || library_cols != COLS)) {
    resize_term(library_rows, library_cols);
  }
}

// The terminal library is not left to learn the size itself (it would take it whole): the
// terminal is asked before each drawing and between the steps of a key wait. True when the size
// changed; the picture is then placed again.
bool CursesTerminal::State::check_size() {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return false;
  }
  if (size.ws_row == size_rows && size.ws_col == size_cols) return false;
  use_size(size.ws_row, size.ws_col);
  fit();
  return true;
}

// Whatever the program shows, a terminal below 80 x 25 gets one centred line saying so.
void CursesTerminal::State::draw_size_notice() {
  const std::string notice = "Make the terminal at least 80 x 25 (it is " +
                             std::to_string(size_cols) + " x " + std::to_string(size_rows) + ")";
  const int row = LINES / 2;
  const int start = std::max(0, (COLS - static_cast<int>(notice.size())) / 2);
  for (int r = 0; r < LINES; ++r) {
    for (int c = 0; c < COLS; ++c) {
      const int at = c - start;
      const bool text = r == row && at >= 0 && at < static_cast<int>(notice.size());
      draw_cell(r, c, Cell{text ? static_cast<std::uint8_t>(notice[at]) : std::uint8_t{' '}});
    }
  }
  curs_set(0);
  cursor_visibility = 0;
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  full_repaint = false;
}

// Adds what a wait read to the pending input; false when it added nothing (a resize, which is
// dealt with here, or a mouse report that means no event).
bool CursesTerminal::State::take(int kind, wint_t character) {
  if (kind == KEY_CODE_YES && character == KEY_RESIZE) {
    check_size();
    fit();
    draw(shown);
    return false;
  }
  TermInput unit{kind == KEY_CODE_YES, static_cast<std::uint32_t>(character)};
  if (kind != KEY_CODE_YES || character != KEY_MOUSE) {
    pending.push_back(unit);
    return true;
  }
  // Reports that came in one read (a quick double click) are queued together behind a single
  // KEY_MOUSE, and getmouse hands them out newest first: take them all, oldest first.
  // A report that the terminal library could not make into an event (another button, a cell
  // off the terminal, a report cut short) leaves nothing to take: it is passed over.
  std::vector<MEVENT> events;
  for (MEVENT event{}; getmouse(&event) == OK; event = MEVENT{}) events.push_back(event);
  if (events.empty()) return false;
  for (auto event = events.rbegin(); event != events.rend(); ++event) {
    const int picture_row = event->y - top, picture_col = event->x - left;
    unit.mouse.reset();
    if (!too_small && Screen::contains(picture_row, picture_col)) {
      unit.mouse = mouse_event_for(event->bstate, picture_row, picture_col);
    }
    pending.push_back(unit);
  }
  return true;
}

void CursesTerminal::State::open_terminal(const char* term) {
  UserTerminal user = open_user_terminal();
  if (user.problem) throw TerminalUnavailable(*user.problem);
  const int fd = user.out;
  const int in_fd = user.in;
  out = fdopen(fd, "w");
  in = fdopen(in_fd, "r");
  if (!out || !in) {
    close_files();
    throw TerminalUnavailable("no terminal to show the screens on");
  }
  if (std::optional<std::string> problem = terminal_type_problem(term, fd)) {
    close_files();
    throw TerminalUnavailable(*problem);
  }
  tcgetattr(fd, &user_modes);
  // The library starts with the terminal's size, bounded.
  winsize size{};
  const bool sized = ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  if (sized) use_size(size.ws_row, size.ws_col);
  // ncurses reads the terminal description without complaining when it is unknown.
  screen = newterm(term, out, in);
  if (!screen) {
    close_files();
    throw TerminalUnavailable(std::string("unknown terminal type '") + term + "' in TERM");
  }
  set_term(screen);
  if (!sized) use_size(LINES, COLS);
  if (size_rows < Screen::rows || size_cols < Screen::cols) {
    std::string reason = "the terminal is " + std::to_string(size_cols) + " x " +
                         std::to_string(size_rows) + "; the screens need at least 80 x 25";
    endwin();
    delscreen(screen);
    screen = nullptr;
    close_files();
    throw TerminalUnavailable(reason);
  }
}

void CursesTerminal::State::close_files() {
  if (out) std::fclose(out);
  if (in) std::fclose(in);
  out = in = nullptr;
}

void CursesTerminal::State::start() {
  if (mode == Mode::on) return;
  if (mode == Mode::suspended) {
    // Back from shut_down or release: ncurses takes the terminal again on the next update,
    // which may have changed its size meanwhile.
    fit();
    check_size();
    cursor_visibility = -1;
    mode = Mode::on;
    arm();
    return;
  }
  const char* term = std::getenv("TERM");
  if (auto problem = term_variable_problem(term)) throw TerminalUnavailable(*problem);
  program::adopt_user_locale();
  open_terminal(term);

  cbreak();  // keys at once, Ctrl-C still raises SIGINT
  noecho();
  nonl();
  stop_flow_control(fileno(in));
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(escape_delay_ms);
  wtimeout(stdscr, poll_ms);
  if (mouse_wanted) {
    // Presses come at once, without waiting to see whether a release makes them a click; a
    // terminal that reports no mouse is left alone.
    mouseinterval(0);
    mousemask(BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
  }
  alternate_screen = capability("smcup") != nullptr;

  bool colours = has_colors();
  if (colours) start_color();
  pairs = plan_pairs(choose_colour_mode(colours, COLORS, COLOR_PAIRS), COLOR_PAIRS);
  for (int pair = pairs.first_pair(); pair <= pairs.last_pair(); ++pair) {
    init_pair(static_cast<short>(pair), static_cast<short>(pairs.foreground(pair)),
              static_cast<short>(pairs.background(pair)));
  }

  utf8 = program::utf8_locale();
  for (int byte = 0; byte < 256; ++byte) {
    wchar_t glyph = static_cast<wchar_t>(text::cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    glyphs[byte] = wcwidth(glyph) == 1 ? glyph : L'?';
  }
  fit();
  cursor_visibility = -1;
  farewell = farewell_bytes(mouse_wanted);
  mode = Mode::on;
  arm();
}

void CursesTerminal::State::draw_cell(int row, int col, const Cell& cell) {
  CellStyle style = style_for(cell.attr, pairs);
  attr_t attrs =
      (style.bold ? A_BOLD : 0) | (style.blink ? A_BLINK : 0) | (style.reverse ? A_REVERSE : 0);
  std::uint8_t byte = style.blank ? ' ' : cell.ch;
  if (utf8) {
    wchar_t text[2] = {glyphs[byte], L'\0'};
    cchar_t character;
    setcchar(&character, text, attrs, static_cast<short>(style.pair), nullptr);
    mvwadd_wch(stdscr, row, col, &character);  // ERR in the last cell only: the cell is set
  } else {
    text::AsciiGlyph glyph = text::cp437_to_ascii(byte);
    chtype character = glyph.line_drawing
                           ? NCURSES_ACS(glyph.character)
                           : static_cast<chtype>(static_cast<unsigned char>(glyph.character));
    mvwaddch(stdscr, row, col, character | attrs | COLOR_PAIR(style.pair));
  }
}

void CursesTerminal::State::draw(const Screen& picture) {
  check_size();
  if (too_small) {
    shown = picture;
    if (full_repaint) draw_size_notice();
    return;
  }
  if (full_repaint && (LINES > Screen::rows || COLS > Screen::cols)) {
    // The cells around the picture, in the plain colours.
    for (int row = 0; row < LINES; ++row) {
      for (int col = 0; col < COLS; ++col) {
        if (!Screen::contains(row - top, col - left)) draw_cell(row, col, Cell{});
      }
    }
  }
  for (int row = 0; row < Screen::rows; ++row) {
    for (int col = 0; col < Screen::cols; ++col) {
      const Cell& cell = picture.at(row, col);
      if (full_repaint || cell != shown.at(row, col)) draw_cell(top + row, left + col, cell);
    }
  }
  int visibility = picture.cursor.visible ? 1 : 0;
  if (visibility != cursor_visibility) {
    curs_set(visibility);
    cursor_visibility = visibility;
  }
  leaveok(stdscr, picture.cursor.visible ? FALSE : TRUE);
  if (picture.cursor.visible) {
    wmove(stdscr, top + picture.cursor.row, left + picture.cursor.col);
  }
  wnoutrefresh(stdscr);
  doupdate();
  shown = picture;
  full_repaint = false;
}

std::string CursesTerminal::State::picture_bytes() const {
  const char* reset = capability("sgr0");
  const char* bold = capability("bold");
  const char* blink = capability("blink");
  const char* reverse = capability("rev");
  const char* foreground = capability("setaf");
  const char* background = capability("setab");
  // Blank cells in light grey on black at the ends of rows, and such rows at the bottom, are
  // left out: a picture of nothing prints nothing.
  auto row_length = [&](int row) {
    int length = Screen::cols;
    while (length > 0 && shown.at(row, length - 1) == Cell{}) --length;
    return length;
  };
  int rows = Screen::rows;
  while (rows > 0 && row_length(rows - 1) == 0) --rows;
  std::string text_out = rows > 0 ? "\r" : "";
  for (int row = 0; row < rows; ++row) {
    CellStyle current;
    bool styled = false;
    int length = row_length(row);
    for (int col = 0; col < length; ++col) {
      const Cell& cell = shown.at(row, col);
      CellStyle style = style_for(cell.attr, pairs);
      if (!styled || style != current) {
        if (reset) text_out += padded(reset);
        if (style.bold && bold) text_out += padded(bold);
        if (style.blink && blink) text_out += padded(blink);
        if (style.reverse && reverse) text_out += padded(reverse);
        if (style.pair != 0 && pairs.mode != ColourMode::none && foreground && background) {
          text_out += padded(tiparm(foreground, pairs.foreground(style.pair)));
          text_out += padded(tiparm(background, pairs.background(style.pair)));
        }
        current = style;
        styled = true;
      }
      std::uint8_t byte = style.blank ? ' ' : cell.ch;
      if (utf8) {
        text_out += text::to_utf8(std::string(1, static_cast<char>(byte)));
      } else {
        text_out += text::cp437_to_ascii(byte).plain;
      }
    }
    if (reset) text_out += padded(reset);
    text_out += "\r\n";
  }
  return text_out;
}

CursesTerminal::CursesTerminal(bool use_mouse) : state_(std::make_unique<State>()) {
  state_->mouse_wanted = use_mouse;
}

CursesTerminal::~CursesTerminal() {
  disarm_emergency_restore();
  if (state_->screen) {
    if (state_->mode == State::Mode::on) endwin();
    delscreen(state_->screen);
  }
  state_->close_files();
}

void CursesTerminal::show(const Screen& screen) {
  state_->start();
  state_->draw(screen);
}

Input CursesTerminal::read_input() {
  State& s = *state_;
  s.start();
  for (;;) {
    if (!s.too_small && !s.held.empty()) {
      const Key key = s.held.front();
      s.held.pop_front();
      return {key, {}};
    }
    if (s.pending.empty()) {
      wint_t character = 0;
      int kind = wget_wch(stdscr, &character);
      if (kind == ERR) {
        program::check_interrupt();
        if (s.check_size()) s.draw(s.shown);
        continue;
      }
      if (!s.take(kind, character)) continue;
    }
    if (s.pending.front() == char_input(27)) {
      // What came with the ESC is already waiting: take it without delay.
      wtimeout(stdscr, 0);
      wint_t character = 0;
      int kind;
      while (static_cast<int>(s.pending.size()) < gather_limit &&
             (kind = wget_wch(stdscr, &character)) != ERR) {
        s.take(kind, character);
      }
      wtimeout(stdscr, poll_ms);
    }
    std::vector<TermInput> units(s.pending.begin(), s.pending.end());
    DecodedKey decoded = decode_key(units);
    s.pending.erase(s.pending.begin(),
                    s.pending.begin() + static_cast<std::ptrdiff_t>(decoded.used));
    if (decoded.mouse && !s.too_small) return {0, decoded.mouse};
    if (decoded.key == 0) continue;
    // While the terminal is too small nothing goes on: keys wait until it is large again.
    if (s.too_small) {
      s.held.push_back(decoded.key);
      continue;
    }
    return {decoded.key, {}};
  }
}

void CursesTerminal::shut_down() {
  State& s = *state_;
  if (s.mode != State::Mode::on) return;
  endwin();
  disarm_emergency_restore();
  if (!s.alternate_screen) {
    // Nothing to switch back to: at least take the picture away.
    if (const char* clear = capability("clear")) write_all(fileno(s.out), padded(clear));
  }
  s.mode = State::Mode::suspended;
}

void CursesTerminal::release() {
  State& s = *state_;
  if (s.mode != State::Mode::on) return;
  endwin();
  disarm_emergency_restore();
  // Leaving the alternate screen brought the user's screen back: draw the picture again there.
  if (s.alternate_screen) write_all(fileno(s.out), s.picture_bytes());
  s.mode = State::Mode::suspended;
}

}  // namespace ventax::screen
