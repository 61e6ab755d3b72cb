/*
 * Draws the expander's bordered progress window, sized to one row of progress marks. open places
 * it and writes the title on row 0. mark asks marks_ for its next step and draws a dot on row 1.
 * report_missing overwrites row 0 and waits for a key.
 */
#include "commands/expander_window.h"

#include <string>

namespace ventax::commands {

std::optional<ExpanderWindow> ExpanderWindow::open(screen::Display& display, screen::Attr attr) {
  std::optional<screen::Window> window =
      display.open_window({.row = 10,
                           .col = 21,
                           .width = catalog::ProgressMarks::row_width,
                           .height = 2,
                           .text_attr = attr,
                           .border_attr = attr});
  if (!window) return std::nullopt;
  window->write(0, 0, " Reading and Expanding Catalog Data");
  window->move_cursor(1, 0);
  return ExpanderWindow(std::move(*window));
}

void ExpanderWindow::mark() {
  const catalog::MarkStep step = marks_.next();
  // When the step says so, row 1 is blanked across its full width before new dots are drawn.
  if (step.clear_row) window_.write(1, 0, std::string(catalog::ProgressMarks::row_width, ' '));
  if (step.visible) window_.write(1, step.column, ".");
}

void ExpanderWindow::report_missing(std::string_view name) {
  window_.write(0, 0, std::string(catalog::ProgressMarks::row_width, ' '));
  window_.move_cursor(0, 0);
  window_.put_text("Can't find " + std::string(name) + "\n");
  window_.set_bottom_text("Press a Key");
  if (screen::Display* display = window_.display()) display->read_key();
}

}  // namespace ventax::commands
