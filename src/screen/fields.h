// One-line entry fields inside a window: the text field and the numeric field, and the help
// line that F1 shows for them.
//
// A field is a prompt written at an inside position in the window's text attribute, followed
// by an input area of `width` cells in the field's attribute, where cells with nothing typed
// show the fill character. The cursor moves over the cells:
//   printable characters 32-126 and the code page 437 letters and symbols 128-255
//                                 typed over the cell at the cursor, which moves on (typing
//                                 stops once the last cell is typed)
//   Left / Right, Home / End      move (End goes past the last typed cell)
//   Backspace                     moves back one cell and empties it
//   Del                           deletes the cell at the cursor and closes up
//   Ins                           inserts a blank at the cursor (the last cell drops off)
//   F1                            shows the help text on the bottom screen row until a key
// Enter, Esc, Up, Down, Tab and Shift-Tab end the entry and are returned; other keys are
// ignored. Whatever the ending key, the field keeps what stands in it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/display.h"

namespace ventax::screen {

inline constexpr std::uint8_t field_fill = 176;  // light shade
inline constexpr Attr help_line_attr = 0x70;     // black on light grey

struct TextField {
  int row = 0;  // inside position of the prompt
  int col = 0;
  std::string prompt = {};
  int width = 1;
  std::optional<Attr> attr = {};  // of the input area; the window's text attribute when none
  std::uint8_t fill = field_fill;
  std::string help = {};  // none when empty
  // A password field: every typed cell shows '*' (empty cells still show the fill); the text
  // itself is kept as typed.
  bool masked = false;
  // In: the starting text (cut at the width, or at a NUL). Out: exactly `width` characters,
  // cells with nothing typed as blanks.
  std::string text = {};
};

// Writes the prompt and the input area with the field's text.
void show_field(Window& window, const TextField& field);
// Lets the user edit the field; returns the key that ended it. A mouse press on the input area
// moves the cursor to the cell pressed; other mouse events do nothing.
Key edit_field(Window& window, TextField& field);

// How an entry ended: a key, or a press that `leave_on` accepted (a form's other field).
struct FieldExit {
  Key key = 0;
  std::optional<MouseEvent> click;
};
FieldExit edit_field(Window& window, TextField& field,
                     const std::function<bool(const MouseEvent&)>& leave_on);
// Whether a press at a screen cell falls on the field's prompt or input area.
bool field_contains(const Window& window, const TextField& field, const MouseEvent& press);

// A field for a number: `width` cells, the last `decimals` of them decimal places after a point
// that stands fixed in its cell (8 cells, 2 decimals: five places, the point, two places).
// Digits are typed as in a text field; + or - only in the first cell; '.' or ',' moves to the
// decimal places. Enter (and Up, Down, Tab, Shift-Tab) read the text as a number (no digits
// count as 0): outside [low, high] it is refused without a message and editing starts again
// with the text as typed, otherwise it becomes `value`. Esc leaves `value` as it was.
struct NumberField {
  int row = 0;
  int col = 0;
  std::string prompt = {};
  int width = 8;
  int decimals = 2;
  double low = 0;
  double high = 99999;
  std::optional<Attr> attr = {};
  std::uint8_t fill = field_fill;
  std::string help = {};
  std::string text =
      {};  // as shown, point included; in: the starting text, out: `width` characters
  double value = 0;
};

void show_field(Window& window, const NumberField& field);
Key edit_field(Window& window, NumberField& field);

// The number a numeric field's text stands for: blanks dropped, then read as a decimal
// number; 0 when it has no digits.
double field_number(std::string_view text);

// Shows a help text on a one-row window over the bottom screen row, waits for a key (which is
// used up) and closes the window.
void show_help_line(Display& display, std::string_view help);

}  // namespace ventax::screen
