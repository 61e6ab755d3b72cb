// The state of one run, created once by the program's entry and passed by reference to
// everything that needs it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "shell/settings.h"

namespace ventax::screen {
class TextLayer;
}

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
  std::ostream& console;
  screen::TextLayer& text_layer;
  RunOptions options;
  SettingsRecord settings;
  ScreenColours colours;
};

}  // namespace ventax::shell
