#include "shell/help_bar.h"

#include "program/program_exit.h"
#include "screen/fields.h"
#include "text/text.h"

namespace ventax::shell {

namespace {
constexpr screen::Attr help_bar_attr = 0x1E;  // yellow on blue, whatever the settings say
}  // namespace

void enter_help_bar_text(App& app) {
  std::optional<screen::Window> window = app.display.open_window({.row = 7,
                                                                  .col = 0,
                                                                  .width = 78,
                                                                  .height = 1,
                                                                  .text_attr = help_bar_attr,
                                                                  .border_attr = help_bar_attr});
  if (!window)
    program::end_program(
        program::ExitStatus::failure);  // no message, and the screen stays as it is
  window->set_title("[  Please Type Your Help Bar Information: ]");

  screen::TextField field{.row = 0,
                          .col = 2,
                          .width = static_cast<int>(help_bar_capacity),
                          .attr = help_bar_attr,
                          .text = app.settings.help_bar_text()};
  // Every ending key (Enter, Esc, Up, Down, Tab, Shift-Tab) keeps what stands in the field.
  screen::edit_field(*window, field);
  window->close();

  std::string text = field.text;
  text::trim_blanks(text, text::trim_trailing);
  app.settings.set_help_bar_text(text);
}

}  // namespace ventax::shell
