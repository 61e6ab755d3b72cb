// The state of one run, created once by the program's entry and passed by reference to
// everything that needs it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "screen/display.h"
#include "shell/settings.h"


namespace ventax::shell {

// What the command line asked for; written only while the arguments are read.
struct RunOptions {
  std::int16_t do_compress = 0;
  std::int16_t do_export = 0;
  std::int16_t do_import = 0;
  std::int16_t bare_order_numbers = 0;
  std::int16_t bare_prices = 0;
  std::int16_t bare_empty_fields = 0;
  std::int16_t one_description_field = 0;
  std::int16_t quit_after_flags = 0;
};

struct App {
  std::ostream& console;     // plain console lines; write only while no window shows
  screen::Display& display;  // the text-window layer
  RunOptions options;
  SettingsRecord settings;
  ScreenColours colours;
  int window_attribute = 7;  // the attribute the current screen's windows open with
  int pick_list_mode = 0;    // 0 plain list, 1 main menu, 2 export layout list
  screen::Window main_window;  // the full-screen window, open from the menu's start on
  screen::Window menu_help;    // the main menu's item help, open while its list waits
};

}  // namespace ventax::shell
