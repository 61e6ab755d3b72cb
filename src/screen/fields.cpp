/*
 * Implements the text and number entry fields over a CellEditor that holds exactly `width` cells
 * and a cursor. edit_cells is the shared loop: it redraws the area, waits for input at the cursor
 * cell, moves the cursor on presses inside the area, leaves on ending keys or presses `leave_on`
 * takes, shows help on F1, applies editing keys and hands printable characters to the field's
 * `accept`. The number field filters what is typed and, after an ending key, checks the range,
 * looping until the number fits or Esc ends it.
 */
#include "screen/fields.h"

#include <algorithm>
#include <cstdlib>

namespace ventax::screen {

namespace {

// NUL marks a cell nothing was typed in: it draws as the fill and comes back as a blank.
constexpr char empty_cell = '\0';

// The cells of an input area and the cursor over them. The cursor stands on a cell, or past
// the last one when the area is full. A fixed cell (the decimal point) splits the cells into two
// parts: the cursor stands on it only when the first part is full, typing stops there, and Del
// and Ins work within a part.
class CellEditor {
 public:
  CellEditor(std::string_view text, int width, int fixed)
      : cells_(static_cast<std::size_t>(width), empty_cell), fixed_(fixed) {
    // find gives npos when there is no NUL, so min then cuts at the width: "abcdef" in 4 cells
    // keeps "abcd".
    text = text.substr(0, std::min(text.find('\0'), static_cast<std::size_t>(width)));
    std::copy(text.begin(), text.end(), cells_.begin());
    // The point overwrites whatever the starting text had in that cell.
    if (fixed_ >= 0) cells_[fixed_] = '.';
    home();
  }

  int width() const { return static_cast<int>(cells_.size()); }
  int cursor() const { return cursor_; }
  // Where the terminal's cursor shows: past the last cell it stays on the last cell.
  int cursor_cell() const { return std::min(cursor_, width() - 1); }

  void type(char c) {
    if (!on_typing_cell()) return;
    // The cursor may step onto the fixed cell or past the end, where on_typing_cell stops further
    // typing: width 8 with the point in cell 5 takes five digits and ignores the sixth.
    cells_[cursor_++] = c;
  }
  bool left() {
    int position = cursor_ - 1;
    // Moving left skips the point: from cell 6 the cursor lands on 4; from the first cell it fails
    // and stays.
    if (position == fixed_) --position;
    if (position < 0) return false;
    cursor_ = position;
    return true;
  }
  void right() {
    int position = cursor_ + 1;
    if (position == fixed_) ++position;
    cursor_ = std::min(position, width());
  }
  void home() { cursor_ = fixed_ == 0 ? 1 : 0; }
  void end() {
    int last = width() - 1;
    while (last >= 0 && (cells_[last] == empty_cell || last == fixed_)) --last;
    cursor_ = last + 1;
    // An empty area whose point is cell 0 keeps the cursor off the point.
    if (cursor_ == 0 && fixed_ == 0) cursor_ = 1;
  }
  void backspace() {
    // Empties a cell only when the cursor moved, so Backspace at the first cell does nothing.
    if (left()) cells_[cursor_] = empty_cell;
  }
  void del() {
    if (!on_typing_cell()) return;
    // Closes up within the cursor's part only: with cells "abc", the point, "de" and the cursor on
    // 'a', the first part becomes "bc" and an empty cell.
    int stop = part_end();
    std::copy(cells_.begin() + cursor_ + 1, cells_.begin() + stop, cells_.begin() + cursor_);
    cells_[stop - 1] = empty_cell;
  }
  void ins() {
    if (!on_typing_cell()) return;
    int stop = part_end();
    // Shifts the part's cells right by one, losing its last, and puts a blank (not an empty cell)
    // at the cursor, so it shows as a space rather than the fill.
    std::copy_backward(cells_.begin() + cursor_, cells_.begin() + stop - 1, cells_.begin() + stop);
    cells_[cursor_] = ' ';
  }
  // The cursor on a cell of the area (not the fixed one).
  void place(int cell) {
    if (cell >= 0 && cell < width() && cell != fixed_) cursor_ = cell;
  }
  void to_part_after_fixed() {
    if (fixed_ >= 0) cursor_ = fixed_ + 1;
  }

  std::uint8_t shown(int i, std::uint8_t fill, bool masked) const {
    if (cells_[i] == empty_cell) return fill;
    return masked ? static_cast<std::uint8_t>('*') : static_cast<std::uint8_t>(cells_[i]);
  }
  std::string result() const {
    std::string out = cells_;
    std::replace(out.begin(), out.end(), empty_cell, ' ');
    return out;
  }

 private:
  bool on_typing_cell() const { return cursor_ < width() && cursor_ != fixed_; }
  // The first part ends at the point when the cursor is before it; otherwise the part runs to the
  // last cell.
  int part_end() const { return fixed_ > cursor_ ? fixed_ : width(); }

  std::string cells_;
  int fixed_;
  int cursor_ = 0;
};

bool is_ending_key(Key key) {
  std::uint8_t c = char_code(key);
  // Enter, Esc and Tab are matched by character code, the cursor keys and Shift-Tab by key value.
  return c == chars::enter || c == chars::esc || c == chars::tab || key == keys::up ||
         key == keys::down || key == keys::shift_tab;
}

void draw_area(Window& window, int row, int col, const CellEditor& editor, Attr attr,
               std::uint8_t fill, bool masked = false) {
  std::string cells;
  for (int i = 0; i < editor.width(); ++i)
    cells += static_cast<char>(editor.shown(i, fill, masked));
  window.write(row, col, cells, attr);
}

// Applies an editing key; false when the key is none of them.
bool apply_editing_key(CellEditor& editor, Key key) {
  switch (key) {
    case keys::left: editor.left(); return true;
    case keys::right: editor.right(); return true;
    case keys::home: editor.home(); return true;
    case keys::end: editor.end(); return true;
    case keys::del: editor.del(); return true;
    case keys::ins: editor.ins(); return true;
    default: break;
  }
  if (char_code(key) == 8) {
    editor.backspace();
    return true;
  }
  return false;
}

template <typename Field>
int area_col(const Field& field) {
  return field.col + static_cast<int>(field.prompt.size());
}

bool is_masked(const TextField& field) { return field.masked; }
bool is_masked(const NumberField&) { return false; }

template <typename Field>
Attr area_attr(const Window& window, const Field& field) {
  return field.attr.value_or(window.text_attr());
}

int point_cell(const NumberField& field) {
  // Width 8 with 2 decimals puts the point in cell 5; no decimals gives -1, meaning no fixed cell.
  return field.decimals > 0 ? field.width - field.decimals - 1 : -1;
}

// Runs the keys of one field until an ending key or a press that `leave_on` takes; `accept`
// decides what a printable character does.
template <typename Field, typename Accept>
FieldExit edit_cells(Window& window, const Field& field, CellEditor& editor, Accept accept,
                     const std::function<bool(const MouseEvent&)>& leave_on = nullptr) {
  int col = area_col(field);
  Attr attr = area_attr(window, field);
  for (;;) {
    draw_area(window, field.row, col, editor, attr, field.fill, is_masked(field));
    const Input input = window.read_input_at(field.row, col + editor.cursor_cell());
    if (input.is_press()) {
      const MouseEvent& press = *input.mouse;
      // Turns the screen column into a cell of the input area by subtracting the window's screen
      // column and the area's column inside it.
      const int cell = press.col - window.screen_col() - col;
      if (press.row == window.screen_row() + field.row && cell >= 0 && cell < editor.width()) {
        editor.place(cell);
      } else if (leave_on && leave_on(press)) {
        return {0, press};
      }
      continue;
    }
    if (input.mouse) continue;
    const Key key = input.key;
    if (is_ending_key(key)) return {key, {}};
    if (key == keys::f1) {
      if (!field.help.empty() && window.display()) show_help_line(*window.display(), field.help);
      continue;
    }
    if (apply_editing_key(editor, key)) continue;
    // Printable ASCII, and the letters and symbols of code page 437 that a UTF-8 terminal
    // types (they come with scan code 0).
    std::uint8_t c = char_code(key);
    // Anything from 32 up except 127 goes to accept, so 128-255 pass as well.
    if (c >= 32 && c != 127) accept(static_cast<char>(c));
  }
}

}  // namespace

void show_field(Window& window, const TextField& field) {
  window.write(field.row, field.col, field.prompt);
  // A temporary editor is built only to lay out and draw the starting text.
  draw_area(window, field.row, area_col(field), CellEditor(field.text, field.width, -1),
            area_attr(window, field), field.fill, field.masked);
}

Key edit_field(Window& window, TextField& field) { return edit_field(window, field, nullptr).key; }

FieldExit edit_field(Window& window, TextField& field,
                     const std::function<bool(const MouseEvent&)>& leave_on) {
  window.write(field.row, field.col, field.prompt);
  CellEditor editor(field.text, field.width, -1);
  FieldExit exit = edit_cells(
      window, field, editor, [&](char c) { editor.type(c); }, leave_on);
  field.text = editor.result();
  draw_area(window, field.row, area_col(field), editor, area_attr(window, field), field.fill,
            field.masked);
  return exit;
}

bool field_contains(const Window& window, const TextField& field, const MouseEvent& press) {
  const int col = press.col - window.screen_col();
  // Spans from the prompt's column to the end of the input area, on the field's row only.
  return press.row == window.screen_row() + field.row && col >= field.col &&
         col < area_col(field) + field.width;
}

void show_field(Window& window, const NumberField& field) {
  window.write(field.row, field.col, field.prompt);
  draw_area(window, field.row, area_col(field),
            CellEditor(field.text, field.width, point_cell(field)), area_attr(window, field),
            field.fill);
}

Key edit_field(Window& window, NumberField& field) {
  window.write(field.row, field.col, field.prompt);
  CellEditor editor(field.text, field.width, point_cell(field));
  auto accept = [&](char c) {
    if (c >= '0' && c <= '9') {
      editor.type(c);
    } else if ((c == '+' || c == '-') && editor.cursor() == 0) {
      editor.type(c);
    } else if (c == '.' || c == ',') {  // the decimal comma of many countries, too
      editor.to_part_after_fixed();
    }
  };
  for (;;) {
    Key key = edit_cells(window, field, editor, accept).key;
    field.text = editor.result();
    // Esc keeps the typed text but leaves value unchanged.
    if (char_code(key) == chars::esc) return key;
    double number = field_number(field.text);
    // Out of range, the cursor goes home and editing resumes on the same text: "-5   .00" with low
    // 0 reads as -5 and is refused.
    if (number >= field.low && number <= field.high) {
      field.value = number;
      draw_area(window, field.row, area_col(field), editor, area_attr(window, field), field.fill);
      return key;
    }
    editor.home();
  }
}

double field_number(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ') compact += c;
  }
  // With no digits the text counts as 0; otherwise strtod reads the text with blanks removed, so
  // "-5   .00" becomes "-5.00".
  if (compact.find_first_of("0123456789") == std::string::npos) return 0;
  return std::strtod(compact.c_str(), nullptr);
}

void show_help_line(Display& display, std::string_view help) {
  std::optional<Window> line = display.open_window({.row = Screen::rows - 1,
                                                    .col = 0,
                                                    .width = Screen::cols,
                                                    .height = 1,
                                                    .text_attr = help_line_attr,
                                                    .border_attr = help_line_attr,
                                                    .border = Border::none});
  // If the window cannot open, no help shows and no key is read.
  if (!line) return;
  line->write(0, 0, help);
  // The key is read only to be used up.
  display.read_key();
}

}  // namespace ventax::screen
