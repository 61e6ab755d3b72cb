#include "screen/form.h"

namespace ventax::screen {

Key run_form(Window& window, std::span<TextField> fields) {
  for (const TextField& field : fields) show_field(window, field);
  Display* display = window.display();
  if (!display) return keys::esc;
  for (;;) {
    std::size_t index = 0;
    while (index < fields.size()) {
      Key key = edit_field(window, fields[index]);
      if (char_code(key) == chars::esc) return keys::esc;
      if (key == keys::up || key == keys::shift_tab) {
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
    Key key = display->read_key();
    if (confirm) confirm->close();
    if (char_code(key) == chars::enter) return keys::enter;
    if (char_code(key) == chars::esc) return keys::esc;
  }
}

}  // namespace ventax::screen
