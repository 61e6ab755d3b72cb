// What a terminal sends, turned into PC key codes. The input comes as ncurses delivers it:
// characters (Unicode) and function-key codes (KEY_UP, KEY_F(1), ...). Escape sequences that
// ncurses did not recognise arrive as ESC followed by their characters and are decoded here;
// ESC followed at once by a letter or digit is Alt with that key; ESC alone is Esc. Mouse
// reports arrive as ncurses decoded them (KEY_MOUSE with its event) and pass through as events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "screen/input.h"
#include "screen/keys.h"

namespace ventax::screen {

struct TermInput {
  bool function_key = false;  // code is an ncurses KEY_* value
  std::uint32_t code = 0;     // otherwise a Unicode character
  // With KEY_MOUSE: the report, already placed on the picture; none when it means nothing here
  // (another button, a release, a cell outside the picture).
  std::optional<MouseEvent> mouse = {};
  friend bool operator==(const TermInput&, const TermInput&) = default;
};

inline constexpr TermInput char_input(char32_t c) { return {false, static_cast<std::uint32_t>(c)}; }
inline constexpr TermInput function_input(int code) {
  return {true, static_cast<std::uint32_t>(code)};
}

struct DecodedKey {
  Key key = 0;           // 0: the input means no key the program knows; drop it
  std::size_t used = 0;  // how many input units it took (at least 1 when any were given)
  std::optional<MouseEvent> mouse = {};  // a mouse report (key 0)
};

// What an ncurses mouse report means here, at the picture cell (row, col): a press of the first
// button (pressed, clicked, double or triple clicked) or a wheel step; nothing for the rest.
std::optional<MouseEvent> mouse_event_for(unsigned long button_state, int row, int col);

// Decodes the key at the front of `pending`: everything that has arrived and not been decoded
// yet. A terminal gathers what follows an ESC without waiting before it calls this, so that
// ESC + 'x' (Alt-X) and ESC [ A (Up) are seen whole. Returns {0, 0} only for empty input.
DecodedKey decode_key(std::span<const TermInput> pending);

// The PC key of an ncurses function-key code, or 0 for keys the program does not use.
Key key_for_function_key(int curses_code);

// The PC key of an escape sequence given without its ESC ("[A", "OP", "[5~", "[1;5C"), or 0.
Key key_for_escape_sequence(std::span<const TermInput> after_esc);

}  // namespace ventax::screen
