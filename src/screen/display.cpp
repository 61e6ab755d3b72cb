/*
 * Keeps a stack of windows over a base screen and composes what shows in each cell into screen_,
 * while owner_ records which window is on top in each cell. Writes to a window land in its own
 * cells and reach the screen only where it is on top. Opening, closing, raising and abandoning
 * recompose just the window's frame rectangle. changed() then sends the screen at most once per
 * refresh interval, and key waits always flush first. state_ moves from never_started to running
 * on the first flush and to stopped on shut_down() or release().
 */
#include "screen/display.h"

#include <algorithm>
#include <exception>
#include <new>

#include "program/interrupt.h"
#include "screen/window_data.h"

namespace ventax::screen {

Display::Display(std::unique_ptr<Terminal> terminal)
    : terminal_(std::move(terminal)), owner_(Screen::rows * Screen::cols, nullptr) {}

Display::~Display() {
  // Open handles become closed ones: their data no longer points at this Display, which is going
  // away.
  for (auto& window : stack_) window->display = nullptr;
  // A destructor must not throw, so a failure to shut the terminal down is swallowed.
  try {
    terminal_->shut_down();
  } catch (...) {
  }
}

std::optional<Window> Display::open_window(const WindowLayout& layout) {
  // A double-line border takes one cell on each side, so a 52 x 6 layout needs a 54 x 8 frame
  // inside the screen.
  int inset = layout.border == Border::double_line ? 1 : 0;
  int frame_rows = layout.height + 2 * inset;
  int frame_cols = layout.width + 2 * inset;
  if (layout.width < 1 || layout.height < 1 || layout.row < 0 || layout.col < 0 ||
      layout.row + frame_rows > Screen::rows || layout.col + frame_cols > Screen::cols) {
    return std::nullopt;
  }
  std::shared_ptr<WindowData> data;
  try {
    data = std::make_shared<WindowData>();
    data->cells.resize(static_cast<std::size_t>(frame_rows * frame_cols));
    // With room reserved here, the push_back below cannot throw, so running out of memory returns
    // nothing and leaves the stack as it was.
    stack_.reserve(stack_.size() + 1);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  data->display = this;
  data->row = layout.row;
  data->col = layout.col;
  data->frame_rows = frame_rows;
  data->frame_cols = frame_cols;
  data->inset = inset;
  data->width = layout.width;
  data->height = layout.height;
  data->text_attr = layout.text_attr;
  data->border_attr = layout.border_attr;
  data->exceptions_at_open = std::uncaught_exceptions();
  for (Cell& cell : data->cells) cell = Cell{' ', layout.text_attr};
  if (inset) {
    Attr attr = layout.border_attr;
    for (int c = 1; c < frame_cols - 1; ++c) {
      data->at(0, c) = data->at(frame_rows - 1, c) = Cell{border_horizontal, attr};
    }
    for (int r = 1; r < frame_rows - 1; ++r) {
      data->at(r, 0) = data->at(r, frame_cols - 1) = Cell{border_vertical, attr};
    }
    data->at(0, 0) = Cell{border_top_left, attr};
    data->at(0, frame_cols - 1) = Cell{border_top_right, attr};
    data->at(frame_rows - 1, 0) = Cell{border_bottom_left, attr};
    data->at(frame_rows - 1, frame_cols - 1) = Cell{border_bottom_right, attr};
  }
  stack_.push_back(data);
  Window window(data);
  // changed() is where the first drawing starts the terminal.
  compose(layout.row, layout.col, frame_rows, frame_cols);
  changed();
  return window;
}

void Display::put(WindowData& window, int frame_row, int frame_col, Cell cell) {
  window.at(frame_row, frame_col) = cell;
  int row = window.row + frame_row;
  int col = window.col + frame_col;
  // The window's own cell always changes, but the screen changes only where this window is on top,
  // so a covered window's write stays hidden.
  if (owner_[row * Screen::cols + col] == &window) {
    screen_.at(row, col) = cell;
    pending_ = true;
  }
}

void Display::compose(int row, int col, int rows, int cols) {
  for (int r = row; r < row + rows; ++r) {
    for (int c = col; c < col + cols; ++c) {
      WindowData* top = nullptr;
      // Searched from the top, because the last covering window in the stack is the one that
      // shows.
      for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if ((*it)->covers(r, c)) {
          top = it->get();
          break;
        }
      }
      owner_[r * Screen::cols + c] = top;
      screen_.at(r, c) = top ? top->at(r - top->row, c - top->col) : base_.at(r, c);
    }
  }
  pending_ = true;
}

std::vector<std::shared_ptr<WindowData>>::iterator Display::find_in_stack(
    const WindowData& window) {
  return std::find_if(stack_.begin(), stack_.end(),
                      [&](const auto& entry) { return entry.get() == &window; });
}

void Display::close(WindowData& window) {
  auto it = find_in_stack(window);
  if (it == stack_.end()) return;
  // Holds the data alive through erase and the recompose, even when the stack held its last
  // reference.
  std::shared_ptr<WindowData> keep = *it;
  stack_.erase(it);
  window.display = nullptr;
  compose(window.row, window.col, window.frame_rows, window.frame_cols);
  changed();
}

void Display::abandon(WindowData& window) {
  auto it = find_in_stack(window);
  if (it == stack_.end()) return;
  std::shared_ptr<WindowData> keep = *it;
  // What shows of the window is painted into whatever lies below it, so the screen stays.
  for (int r = window.row; r < window.row + window.frame_rows; ++r) {
    for (int c = window.col; c < window.col + window.frame_cols; ++c) {
      if (owner_[r * Screen::cols + c] != &window) continue;
      WindowData* below = nullptr;
      // make_reverse_iterator(it) starts at the entry just below this window, so only lower
      // windows are searched.
      for (auto lower = std::make_reverse_iterator(it); lower != stack_.rend(); ++lower) {
        if ((*lower)->covers(r, c)) {
          below = lower->get();
          break;
        }
      }
      Cell shown = screen_.at(r, c);
      if (below) {
        below->at(r - below->row, c - below->col) = shown;
      } else {
        base_.at(r, c) = shown;
      }
    }
  }
  // The shown cells were copied below, so recomposing leaves the screen as it was and no changed()
  // is needed.
  stack_.erase(it);
  window.display = nullptr;
  compose(window.row, window.col, window.frame_rows, window.frame_cols);
}

void Display::raise(WindowData& window) {
  auto it = find_in_stack(window);
  if (it == stack_.end()) return;
  // Moves the window to the end, the top of the stack, and keeps the others in their order.
  std::rotate(it, it + 1, stack_.end());
  compose(window.row, window.col, window.frame_rows, window.frame_cols);
  changed();
}

void Display::changed() {
  // Before the first drawing any change starts the terminal at once. After that, a change is sent
  // only once refresh_interval_ has passed. With 20 ms, a change made 5 ms after a flush waits for
  // a later change or key wait.
  if (!pending_ || state_ == State::stopped) return;
  auto now = std::chrono::steady_clock::now();
  if (state_ == State::never_started || now - last_flush_ >= refresh_interval_) flush();
}

void Display::flush() {
  terminal_->show(screen_);
  state_ = State::running;
  pending_ = false;
  last_flush_ = std::chrono::steady_clock::now();
}

void Display::refresh() { flush(); }

Input Display::wait_for_input(std::optional<Cursor> cursor) {
  program::check_interrupt();
  if (cursor) {
    screen_.cursor = *cursor;
  } else {
    screen_.cursor.visible = false;
  }
  flush();
  Input input = answered(terminal_->read_input());
  // The cursor shown for this wait is hidden again, so later drawings do not show it.
  screen_.cursor.visible = false;
  return input;
}

Input Display::read_input() { return wait_for_input(std::nullopt); }

Input Display::read_input_with_cursor(int row, int col) {
  return wait_for_input(Cursor{row, col, true});
}

Key Display::read_key() {
  for (;;) {
    // A mouse report is dropped and the wait repeats until a key comes.
    if (Input input = read_input(); !input.mouse) return input.key;
  }
}

Key Display::read_key_with_cursor(int row, int col) {
  for (;;) {
    if (Input input = read_input_with_cursor(row, col); !input.mouse) return input.key;
  }
}

Input Display::answered(Input input) {
  // What a key changes is drawn right after it: send it as one update, at the next key wait or
  // when the interval has passed, not piece by piece from the first change on.
  last_flush_ = std::chrono::steady_clock::now();
  return input;
}

void Display::shut_down() {
  terminal_->shut_down();
  // A display that never started stays never_started, so its next drawing still starts the
  // terminal at once.
  if (state_ == State::running) state_ = State::stopped;
}

void Display::release() {
  if (state_ == State::running) {
    if (pending_) flush();
    terminal_->release();
    state_ = State::stopped;
  }
}

}  // namespace ventax::screen
