/*
 * Window handles draw into the frame cells of a WindowData they share with the Display: each cell
 * goes through Display::put, and each public operation calls changed() once after its batch of
 * puts. Inside positions are shifted by inset (1 with a border) into frame coordinates, and the
 * border rows are frame rows 0 and frame_rows - 1. Public operations return early on a null data_
 * or display; the private helpers assume both are set. A handle ends through Display::close, or
 * through Display::abandon while an exception unwinds.
 */
#include "screen/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>

#include "screen/display.h"
#include "screen/window_data.h"

namespace ventax::screen {

// Moving a shared_ptr leaves the source empty, so the moved-from handle counts as closed and its
// destructor does nothing.
Window::Window(Window&& other) noexcept : data_(std::move(other.data_)) {}

// The self-move check matters: without it, close() would remove the very window being taken over.
Window& Window::operator=(Window&& other) noexcept {
  if (this != &other) {
    // This handle's own window is closed first, so it is not left open with no handle.
    close();
    data_ = std::move(other.data_);
  }
  return *this;
}

Window::~Window() {
  if (!data_ || !data_->display) return;
  // exceptions_at_open is the in-flight exception count when the window opened; a higher count now
  // means unwinding is destroying the handle, so the picture is left on the screen.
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

// If Display::close throws, data_ is kept, so the destructor tries to close the window again.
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

// Cells outside the inside are dropped. With width 10, writing "abcd" at column 8 puts 'a' and 'b'
// and drops the rest.
void Window::put_inside(int row, int col, std::uint8_t ch, Attr attr) {
  if (row < 0 || row >= data_->height || col < 0 || col >= data_->width) return;
  data_->display->put(*data_, row + data_->inset, col + data_->inset, Cell{ch, attr});
}

// Frame row 0 gets the top corners and any other row the bottom ones; the full-width line also
// wipes any text written on that border.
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

// With frame_cols = width + 2, left text starts at frame column 2 and right text ends at
// frame_cols - 3, so one border cell stays before each corner. Either way room is width - 1, and
// text longer than room is cut.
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
  // For width 20 and "Title", start = 1 + 15 / 2 = 8, so the text takes frame columns 8 to 12; an
  // odd leftover cell falls on the right.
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

// A negative from_col starts at column 0; a row outside the inside writes nothing.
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

// Reads the window's own cells, not the screen; a position outside the inside gives a default
// Cell.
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

// Moves down a row, or on the last row scrolls: each row r is copied to r - 1 from the top down,
// so every row is read before it is overwritten. The last row is then blanked in text_attr, and
// the cursor stays on it.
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
        // Tab stops are every 8 columns: from column 5 or 7 the cursor goes to 8, from 8 to 16.
        // Past the inside it wraps to the next row.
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
  // vsnprintf consumes a va_list, so the length is measured on a copy and args stays unread for
  // the real write. A negative length (format error) gives empty text.
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The size + 1 leaves room for the terminator that vsnprintf writes at text[size].
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  put_text(text);
}

Key Window::read_key_at(int row, int col) {
  if (!data_ || !data_->display) return 0;
  // The position is clamped into the inside and turned into screen coordinates; a closed handle
  // returns key 0 without waiting.
  row = std::clamp(row, 0, data_->height - 1);
  col = std::clamp(col, 0, data_->width - 1);
  return data_->display->read_key_with_cursor(screen_row() + row, screen_col() + col);
}

Input Window::read_input_at(int row, int col) {
  if (!data_ || !data_->display) return {};
  row = std::clamp(row, 0, data_->height - 1);
  col = std::clamp(col, 0, data_->width - 1);
  return data_->display->read_input_with_cursor(screen_row() + row, screen_col() + col);
}

Display* Window::display() const { return data_ ? data_->display : nullptr; }

void Window::to_front() {
  if (data_ && data_->display) data_->display->raise(*data_);
}

}  // namespace ventax::screen
