/*
 * Runs a form's text fields in turn through edit_field, giving each a leave_on that accepts any
 * press on some field, so a click jumps straight to that field. When the index runs past the last
 * field a confirm line is shown and the next key or press decides: accept, cancel or edit again.
 */
#include "screen/form.h"

namespace ventax::screen {

namespace {

// The field a press falls on, or fields.size() for none.
std::size_t field_at(const Window& window, std::span<TextField> fields, const MouseEvent& press) {
  for (std::size_t index = 0; index < fields.size(); ++index) {
    if (field_contains(window, fields[index], press)) return index;
  }
  return fields.size();
}

}  // namespace

Key run_form(Window& window, std::span<TextField> fields) {
  for (const TextField& field : fields) show_field(window, field);
  Display* display = window.display();
  // Without a display the fields are shown but not edited, and the form counts as cancelled.
  if (!display) return keys::esc;
  auto on_a_field = [&](const MouseEvent& press) {
    return field_at(window, fields, press) < fields.size();
  };
  std::size_t index = 0;
  for (;;) {
    while (index < fields.size()) {
      const FieldExit exit = edit_field(window, fields[index], on_a_field);
      if (exit.click) {
        // The press got through on_a_field, so it lands on a field.
        index = field_at(window, fields, *exit.click);
        continue;
      }
      const Key key = exit.key;
      if (char_code(key) == chars::esc) return keys::esc;
      if (key == keys::up || key == keys::shift_tab) {
        // Up or Shift-Tab on the first field stays on it; any other ending key goes forward.
        if (index > 0) --index;
      } else {
        ++index;
      }
    }
    std::optional<Window> confirm =
        display->open_window({.row = Screen::rows - 1,
                              .col = 0,
                              .width = static_cast<int>(form_confirm_text.size()),
                              .height = 1,
                              .text_attr = help_line_attr,
                              .border_attr = help_line_attr,
                              .border = Border::none});
    if (confirm) confirm->write(0, 0, form_confirm_text);
    Input input;
    // A press on a field edits again from there; other mouse events do nothing.
    while ((input = display->read_input()).mouse &&
           !(input.is_press() && on_a_field(*input.mouse))) {
    }
    if (confirm) confirm->close();
    // A press restarts editing at its field; a key other than Enter or Esc restarts at the first.
    index = input.mouse ? field_at(window, fields, *input.mouse) : 0;
    if (input.mouse) continue;
    if (char_code(input.key) == chars::enter) return keys::enter;
    if (char_code(input.key) == chars::esc) return keys::esc;
  }
}

}  // namespace ventax::screen
