// What a key wait gives: a key, or what the mouse did where the terminal reports it.
#pragma once

#include <optional>

#include "screen/keys.h"

namespace ventax::screen {

// A mouse report at a cell of the 80 x 25 picture (row 0-24, column 0-79). Reports outside the
// picture never reach the program.
struct MouseEvent {
  enum class Action { press, wheel_up, wheel_down };
  Action action = Action::press;  // press: the first (left) button
  int row = 0;
  int col = 0;
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

struct Input {
  Key key = 0;                      // 0 for a mouse report
  std::optional<MouseEvent> mouse;  // set for a mouse report

  bool is_press() const { return mouse && mouse->action == MouseEvent::Action::press; }
  friend bool operator==(const Input&, const Input&) = default;
};

}  // namespace ventax::screen
