#include "screen/display.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <new>

#include "program/interrupt.h"
#include "program/waiting.h"

namespace ventax::screen {

struct WindowData {
  Display* display = nullptr;
  int row = 0, col = 0;  // screen position of the frame
  int frame_rows = 0, frame_cols = 0;
  int inset = 0;              // 1 with a border
  int width = 0, height = 0;  // inside
  Attr text_attr = plain_attr;
  Attr border_attr = plain_attr;
  std::vector<Cell> cells;  // the frame, row by row
  int cursor_row = 0, cursor_col = 0;
  int exceptions_at_open = 0;

  Cell& at(int frame_row, int frame_col) { return cells[frame_row * frame_cols + frame_col]; }
  bool covers(int screen_row, int screen_col) const {
    return screen_row >= row && screen_row < row + frame_rows && screen_col >= col &&
           screen_col < col + frame_cols;
  }
};

// ---------------------------------------------------------------------------------------------
// Window

Window::Window(Window&& other) noexcept : data_(std::move(other.data_)) {}

Window& Window::operator=(Window&& other) noexcept {
  if (this != &other) {
    close();
    data_ = std::move(other.data_);
  }
  return *this;
}

Window::~Window() {
  if (!data_ || !data_->display) return;
  if (std::uncaught_exceptions() > data_->exceptions_at_open) {
    data_->display->abandon(*data_);
    return;
  }
  try {
    data_->display->close(*data_);
  } catch (...) {
    // Showing the change failed (no terminal); the window is gone all the same.
  }
}

void Window::close() {
  if (!data_) return;
  if (data_->display) data_->display->close(*data_);
  data_.reset();
}

int Window::width() const { return data_ ? data_->width : 0; }
int Window::height() const { return data_ ? data_->height : 0; }
bool Window::bordered() const { return data_ && data_->inset == 1; }
int Window::screen_row() const { return data_ ? data_->row + data_->inset : 0; }
int Window::screen_col() const { return data_ ? data_->col + data_->inset : 0; }
Attr Window::text_attr() const { return data_ ? data_->text_attr : plain_attr; }
Attr Window::border_attr() const { return data_ ? data_->border_attr : plain_attr; }

void Window::set_text_attr(Attr attr) {
  if (data_) data_->text_attr = attr;
}

void Window::put_inside(int row, int col, std::uint8_t ch, Attr attr) {
  if (row < 0 || row >= data_->height || col < 0 || col >= data_->width) return;
  data_->display->put(*data_, row + data_->inset, col + data_->inset, Cell{ch, attr});
}

void Window::draw_border_row(int frame_row) {
  bool top = frame_row == 0;
  Attr attr = data_->border_attr;
  int last = data_->frame_cols - 1;
  data_->display->put(*data_, frame_row, 0, Cell{top ? border_top_left : border_bottom_left, attr});
  for (int c = 1; c < last; ++c) {
    data_->display->put(*data_, frame_row, c, Cell{border_horizontal, attr});
  }
  data_->display->put(*data_, frame_row, last,
                      Cell{top ? border_top_right : border_bottom_right, attr});
}

void Window::write_on_border(int frame_row, std::string_view text, Align align, Attr attr) {
  int room = data_->width;  // the cells between the corners
  int start = 1;
  if (align == Align::left) {
    start = 2;
    room -= 1;
  } else if (align == Align::right) {
    room -= 1;
  }
  if (room <= 0) return;
  text = text.substr(0, static_cast<std::size_t>(room));
  int length = static_cast<int>(text.size());
  if (align == Align::centre) start = 1 + (data_->width - length) / 2;
  if (align == Align::right) start = data_->frame_cols - 2 - length;
  for (int i = 0; i < length; ++i) {
    data_->display->put(*data_, frame_row, start + i,
                        Cell{static_cast<std::uint8_t>(text[i]), attr});
  }
}

void Window::set_title(std::string_view title) {
  if (!data_ || !data_->display || !bordered()) return;
  draw_border_row(0);
  write_on_border(0, title, Align::centre, data_->border_attr);
  data_->display->changed();
}

void Window::clear_title() {
  if (!data_ || !data_->display || !bordered()) return;
  draw_border_row(0);
  data_->display->changed();
}

void Window::set_bottom_text(std::string_view text, Align align) {
  if (data_) set_bottom_text(text, align, data_->border_attr);
}

void Window::set_bottom_text(std::string_view text, Align align, Attr attr) {
  if (!data_ || !data_->display || !bordered()) return;
  write_on_border(data_->frame_rows - 1, text, align, attr);
  data_->display->changed();
}

void Window::clear_bottom_texts() {
  if (!data_ || !data_->display || !bordered()) return;
  draw_border_row(data_->frame_rows - 1);
  data_->display->changed();
}

void Window::write(int row, int col, std::string_view text) {
  if (data_) write(row, col, text, data_->text_attr);
}

void Window::write(int row, int col, std::string_view text, Attr attr) {
  if (!data_ || !data_->display) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    put_inside(row, col + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attr);
  }
  data_->display->changed();
}

void Window::clear_line(int row, int from_col) {
  if (!data_ || !data_->display) return;
  for (int c = std::max(from_col, 0); c < data_->width; ++c) {
    put_inside(row, c, ' ', data_->text_attr);
  }
  data_->display->changed();
}

void Window::clear() {
  if (!data_ || !data_->display) return;
  for (int r = 0; r < data_->height; ++r) {
    for (int c = 0; c < data_->width; ++c) put_inside(r, c, ' ', data_->text_attr);
  }
  data_->cursor_row = data_->cursor_col = 0;
  data_->display->changed();
}

Cell Window::cell(int row, int col) const {
  if (!data_ || row < 0 || row >= data_->height || col < 0 || col >= data_->width) return Cell{};
  return data_->at(row + data_->inset, col + data_->inset);
}

void Window::move_cursor(int row, int col) {
  if (!data_) return;
  data_->cursor_row = std::clamp(row, 0, data_->height - 1);
  data_->cursor_col = std::clamp(col, 0, data_->width - 1);
}

int Window::cursor_row() const { return data_ ? data_->cursor_row : 0; }
int Window::cursor_col() const { return data_ ? data_->cursor_col : 0; }

void Window::line_feed() {
  WindowData& w = *data_;
  if (w.cursor_row + 1 < w.height) {
    ++w.cursor_row;
    return;
  }
  for (int r = 1; r < w.height; ++r) {
    for (int c = 0; c < w.width; ++c) {
      Cell moved = w.at(r + w.inset, c + w.inset);
      w.display->put(w, r - 1 + w.inset, c + w.inset, moved);
    }
  }
  for (int c = 0; c < w.width; ++c) put_inside(w.height - 1, c, ' ', w.text_attr);
}

void Window::put_text(std::string_view text) {
  if (!data_ || !data_->display) return;
  WindowData& w = *data_;
  for (char ch : text) {
    switch (ch) {
      case '\r': w.cursor_col = 0; break;
      case '\n':
        w.cursor_col = 0;
        line_feed();
        break;
      case '\b': w.cursor_col = std::max(w.cursor_col - 1, 0); break;
      case '\a': break;
      case '\t':
        w.cursor_col = (w.cursor_col / 8 + 1) * 8;
        if (w.cursor_col >= w.width) {
          w.cursor_col = 0;
          line_feed();
        }
        break;
      default:
        put_inside(w.cursor_row, w.cursor_col, static_cast<std::uint8_t>(ch), w.text_attr);
        if (++w.cursor_col >= w.width) {
          w.cursor_col = 0;
          line_feed();
        }
    }
  }
  w.display->changed();
}

void Window::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  put_text(text);
}

Key Window::read_key_at(int row, int col) {
  if (!data_ || !data_->display) return 0;
  row = std::clamp(row, 0, data_->height - 1);
  col = std::clamp(col, 0, data_->width - 1);
  return data_->display->read_key_with_cursor(screen_row() + row, screen_col() + col);
}

Display* Window::display() const { return data_ ? data_->display : nullptr; }

void Window::to_front() {
  if (data_ && data_->display) data_->display->raise(*data_);
}

// ---------------------------------------------------------------------------------------------
// Display

Display::Display(std::unique_ptr<Terminal> terminal)
    : terminal_(std::move(terminal)), owner_(Screen::rows * Screen::cols, nullptr) {
  // What was drawn shows before the program waits for a file.
  previous_before_waiting_ = program::set_before_waiting([this] {
    if (pending_ && state_ == State::running) flush();
  });
}

Display::~Display() {
  program::set_before_waiting(std::move(previous_before_waiting_));
  for (auto& window : stack_) window->display = nullptr;
  try {
    terminal_->shut_down();
  } catch (...) {
  }
}

std::optional<Window> Display::open_window(const WindowLayout& layout) {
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
  compose(layout.row, layout.col, frame_rows, frame_cols);
  changed();
  return window;
}

void Display::put(WindowData& window, int frame_row, int frame_col, Cell cell) {
  window.at(frame_row, frame_col) = cell;
  int row = window.row + frame_row;
  int col = window.col + frame_col;
  if (owner_[row * Screen::cols + col] == &window) {
    screen_.at(row, col) = cell;
    pending_ = true;
  }
}

void Display::compose(int row, int col, int rows, int cols) {
  for (int r = row; r < row + rows; ++r) {
    for (int c = col; c < col + cols; ++c) {
      WindowData* top = nullptr;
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
  stack_.erase(it);
  window.display = nullptr;
  compose(window.row, window.col, window.frame_rows, window.frame_cols);
}

void Display::raise(WindowData& window) {
  auto it = find_in_stack(window);
  if (it == stack_.end()) return;
  std::rotate(it, it + 1, stack_.end());
  compose(window.row, window.col, window.frame_rows, window.frame_cols);
  changed();
}

void Display::changed() {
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

Key Display::read_key() {
  program::check_interrupt();
  screen_.cursor.visible = false;
  flush();
  return answered(terminal_->read_key());
}

Key Display::read_key_with_cursor(int row, int col) {
  program::check_interrupt();
  screen_.cursor = Cursor{row, col, true};
  flush();
  Key key = answered(terminal_->read_key());
  screen_.cursor.visible = false;
  return key;
}

Key Display::answered(Key key) {
  // What a key changes is drawn right after it: send it as one update, at the next key wait or
  // when the interval has passed, not piece by piece from the first change on.
  last_flush_ = std::chrono::steady_clock::now();
  return key;
}

void Display::shut_down() {
  terminal_->shut_down();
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
