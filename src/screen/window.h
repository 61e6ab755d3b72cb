// Windows on the 80 x 25 screen: where they stand, their borders, their texts and their
// teletype cursor. A Display opens them and keeps them stacked.
//
// Positions: a window is placed by the screen row and column of its top-left corner (the
// border corner of a bordered window) and sized by its inside. Positions given to a window
// count from its inside's first cell, row 0, column 0. Texts are code page 437 bytes; text that
// runs past the inside's right edge is cut off.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "screen/input.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace ventax::screen {

class Display;
struct WindowData;

enum class Border { none, double_line };
enum class Align { left, centre, right };

struct WindowLayout {
  int row = 0;     // screen row of the top-left corner
  int col = 0;     // screen column of the top-left corner
  int width = 1;   // inside width
  int height = 1;  // inside height
  Attr text_attr = plain_attr;
  Attr border_attr = plain_attr;
  Border border = Border::double_line;
};

// The double-line border: corners 201 187 200 188, lines 205 and 186.
inline constexpr std::uint8_t border_top_left = 201, border_top_right = 187,
                              border_bottom_left = 200, border_bottom_right = 188,
                              border_horizontal = 205, border_vertical = 186;

// A handle on an open window. Moving it moves the window; destroying it closes the window,
// except while an exception unwinds the stack (the program is ending): then the window's
// picture stays on the screen, so that the end can leave the last picture visible. Every
// operation on a closed (or default-made) handle does nothing.
class Window {
 public:
  Window() = default;
  Window(Window&& other) noexcept;
  Window& operator=(Window&& other) noexcept;
  ~Window();

  bool is_open() const { return data_ != nullptr; }
  // Removes the window and puts back what it covered.
  void close();

  int width() const;   // inside
  int height() const;  // inside
  bool bordered() const;
  // Screen position of the inside's first cell.
  int screen_row() const;
  int screen_col() const;

  Attr text_attr() const;
  Attr border_attr() const;
  // The attribute for later text, clearing and teletype output; what is shown stays.
  void set_text_attr(Attr attr);

  // Replaces the title on the top border: the border is drawn plain again and the text written
  // centred on it in the border attribute (cut to the inside width). Bordered windows only.
  void set_title(std::string_view title);
  void clear_title();
  // Writes a text on the bottom border: left (after one border cell), centred, or right (one
  // border cell before the corner), in the border attribute or the one given. Texts written
  // earlier stay until clear_bottom_texts() draws the bottom border plain again.
  void set_bottom_text(std::string_view text, Align align = Align::centre);
  void set_bottom_text(std::string_view text, Align align, Attr attr);
  void clear_bottom_texts();

  // Writes a text at an inside position in the window's text attribute or the one given.
  // The teletype cursor does not move.
  void write(int row, int col, std::string_view text);
  void write(int row, int col, std::string_view text, Attr attr);
  // Blanks a row of the inside from a column to its end.
  void clear_line(int row, int from_col = 0);
  // Blanks the whole inside and puts the teletype cursor at row 0, column 0.
  void clear();
  // An inside cell as the window holds it (also where another window covers it).
  Cell cell(int row, int col) const;

  // The teletype cursor: put_text and print write at it in the text attribute and move it on.
  // A character in the last column moves it to the start of the next row; '\n' goes to the
  // start of the next row, '\r' to the start of the row, '\b' one column back, '\t' to the next
  // multiple of 8; going down from the last row scrolls the inside up one row.
  void move_cursor(int row, int col);  // held inside the window
  int cursor_row() const;
  int cursor_col() const;
  void put_text(std::string_view text);
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Waits for a key with the terminal's cursor shown at an inside position (fields) or at the
  // teletype cursor.
  Key read_key_at(int row, int col);
  // The same for a key or a mouse report.
  Input read_input_at(int row, int col);

  // Puts the window on top of all others.
  void to_front();

  // The display the window is on; null for a closed handle.
  Display* display() const;

 private:
  friend class Display;
  explicit Window(std::shared_ptr<WindowData> data) : data_(std::move(data)) {}
  void put_inside(int row, int col, std::uint8_t ch, Attr attr);
  void draw_border_row(int frame_row);
  void write_on_border(int frame_row, std::string_view text, Align align, Attr attr);
  void line_feed();

  std::shared_ptr<WindowData> data_;
};

}  // namespace ventax::screen
