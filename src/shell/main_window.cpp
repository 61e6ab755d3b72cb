/*
 * Opens the bordered main window that fills the screen in the main colours, and draws the opening
 * picture into it. setup_main_window can be called again while the window is open; it then only
 * reapplies the main colours and window_attribute. show_splash writes into app.main_window, so
 * setup_main_window has to run first.
 */
#include "shell/main_window.h"

#include <string>

#include "program/program_exit.h"
#include "text/cp437.h"

namespace ventax::shell {

namespace {

// Builds the shade runs of the picture; a count of zero or less gives an empty string.
std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

void setup_main_window(App& app) {
  apply_color_set(app.colours, app.settings, ColorSet::main);
  app.window_attribute = screen_attribute(app.colours);
  if (app.main_window.is_open()) return;
  const auto attr = static_cast<screen::Attr>(app.window_attribute);
  std::optional<screen::Window> window = app.display.open_window(
      {.row = 0, .col = 0, .width = 78, .height = 23, .text_attr = attr, .border_attr = attr});
  // It fits the screen exactly; only exhausted memory stops it.
  if (!window) program::end_program(program::ExitStatus::failure);
  app.main_window = std::move(*window);
  app.main_window.set_title(main_window_title);
}

void show_splash(App& app) {
  // The bar: light, medium and dark shade fading into a solid block, and back.
  const std::string bar = "      " + repeat("░", 5) + repeat("▒", 3) + repeat("▓", 2) +
                          repeat("█", 44) + repeat("▓", 2) + repeat("▒", 3) + repeat("░", 5);
  // Counted in glyphs, this row is 6 + 11 + 42 + 11 = 70, the same as the bar's 6 + 10 + 44 + 10,
  // so the sides of the box line up.
  const std::string sides = "      ░░░░░▒▒▒▓▓█" + std::string(42, ' ') + "█▓▓▒▒▒░░░░░";
  const std::string name = "      ░░░░░▒▒▒▓▓█       VENTRELLO-SHOWKIT COMPANION        █▓▓▒▒▒░░░░░";
  struct Line {
    int row;
    std::string text;
  };
  const Line picture[] = {
      {10, bar},
      {11, sides},
      {12, name},
      {13, sides},
      {14, bar},
      {17, bar + " "},
      {18, "                    The Tool To Help You Make Catalogs"},
      {19, bar + " "},
  };
  for (const Line& line : picture) {
    app.main_window.write(line.row, 0, text::to_cp437(line.text));
  }
}

}  // namespace ventax::shell
