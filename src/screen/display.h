// The text-window layer: windows stacked on the 80 x 25 screen, key waits, and the terminal
// behind them.
//
// A Display is made once per run and owns its Terminal; the program shell shuts it down or
// releases it at the end. Windows open on top of each other. Each keeps its own
// cells, so writing into a window that another one covers changes only what shows of it, and
// closing any window (usually the top one) puts back exactly what it covered.
//
// The terminal starts with the first drawing or key wait. Drawings reach it at most every
// refresh interval (20 ms by default) and always before a key wait, on show_pending() (which
// the program's file system calls before each read of a file), on refresh() and before
// release(). After shut_down() or release()
// drawing changes only the screen held here; the next key wait, refresh() or start() brings the
// terminal back.
//
//   Display display(std::make_unique<CursesTerminal>());   // once per run, in main
//   std::optional<Window> help = display.open_window(
//       {.row = 2, .col = 2, .width = 52, .height = 6, .text_attr = a, .border_attr = a});
//   if (!help) ...                                          // did not fit
//   help->set_title("[ Compress ]");
//   help->write(1, 0, "Compresses an ascii file ...");
//   Key key = display.read_key();
//   help->close();                                          // or let the handle go
//   display.shut_down();                                    // before console output
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace ventax::screen {

class Display final {
 public:
  explicit Display(std::unique_ptr<Terminal> terminal);
  // Shuts the terminal down. Windows still open become closed handles.
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens a window on top. Nothing (std::nullopt) when it does not fit the screen or its width
  // or height is below 1. Its border is drawn and its inside blanked in the text attribute.
  // Throws TerminalUnavailable when this first drawing cannot start the terminal.
  std::optional<Window> open_window(const WindowLayout& layout);

  // Waits for one key, after showing the screen with the terminal's cursor hidden. A pending
  // Ctrl-C or termination signal ends the program (program::check_interrupt) before and during
  // the wait. Mouse reports that come meanwhile are passed over.
  Key read_key();
  // The same with the terminal's cursor shown at a screen position.
  Key read_key_with_cursor(int row, int col);
  // Waits the same way for a key or a mouse report, for the widgets that take the mouse.
  Input read_input();
  Input read_input_with_cursor(int row, int col);

  // Shows the screen now.
  void refresh();
  // Shows what was drawn and not shown yet, if the terminal is running: called before the
  // program waits for something outside it (the next bytes of a file), so that a slow disk never
  // leaves a half-drawn window. Never starts the terminal.
  void show_pending() {
    if (pending_ && state_ == State::running) flush();
  }
  // Starts the terminal now (to learn early that it cannot): throws TerminalUnavailable.
  void start() { refresh(); }

  // Puts back the screen contents and cursor that were there before the terminal started and
  // gives the terminal its modes back. Nothing happens when it never started or was already
  // shut down.
  void shut_down();
  // Gives the terminal its modes back but leaves the last picture visible. Nothing happens
  // when it never started or was already shut down.
  void release();

  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return *terminal_; }
  int open_windows() const { return static_cast<int>(stack_.size()); }
  void set_refresh_interval(std::chrono::milliseconds interval) { refresh_interval_ = interval; }

 private:
  friend class Window;
  enum class State { never_started, running, stopped };

  // Sets one cell of a window (frame coordinates) and the screen where the window shows.
  void put(WindowData& window, int frame_row, int frame_col, Cell cell);
  // Recomputes which window shows in each cell of a screen rectangle, and the cells.
  void compose(int row, int col, int rows, int cols);
  std::vector<std::shared_ptr<WindowData>>::iterator find_in_stack(const WindowData& window);
  void close(WindowData& window);
  void abandon(WindowData& window);
  void raise(WindowData& window);
  void changed();
  void flush();
  Input answered(Input input);
  Input wait_for_input(std::optional<Cursor> cursor);

  std::unique_ptr<Terminal> terminal_;
  Screen base_;                                     // what lies under every window
  Screen screen_;                                   // what shows
  std::vector<std::shared_ptr<WindowData>> stack_;  // bottom first
  std::vector<WindowData*> owner_;                  // the window showing in each cell, or null
  State state_ = State::never_started;
  bool pending_ = false;
  std::chrono::steady_clock::time_point last_flush_{};
  std::chrono::milliseconds refresh_interval_{20};
};

}  // namespace ventax::screen
