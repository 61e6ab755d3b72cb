// The run state of the program over a scripted terminal, for in-process tests of the screens.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "screen/screen_test_support.h"
#include "shell/app.h"
#include "shell/error_exit.h"

namespace ventax::shell::testing {

// Main colours yellow on blue (brown, intensity 8, on blue): attribute 0x1E, highlight 0x69.
// The date words start as 0x5A5A so that a stray change shows.
inline SettingsRecord yellow_on_blue_settings() {
  SettingsRecord record;
  record.set(Setting::main_foreground, 6);
  record.set(Setting::main_background, 1);
  record.set(Setting::main_intensity, 8);
  record.set(Setting::date_order, 0x5A5A);
  record.set(Setting::month_style, 0x5A5A);
  return record;
}

struct ScriptedApp {
  explicit ScriptedApp(std::initializer_list<screen::Key> keys = {})
      : terminal(keys),
        app{.console = console, .display = terminal.display, .options = {},
            .settings = yellow_on_blue_settings(), .colours = {}, .main_window = {},
            .menu_help = {}} {}

  screen::testing::ScriptedDisplay terminal;
  std::ostringstream console;
  App app;

  screen::ScriptedTerminal& keys() { return terminal.keys; }
  const screen::Screen& screen() const { return terminal.screen(); }
  // The screen while the last key was awaited.
  const screen::Screen& last_wait() const { return terminal.keys.waits().back(); }
};

// Runs a body that ends the program; the end it took, or nothing when it returned.
inline std::optional<ProgramExit> ending_of(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit;
  }
  return std::nullopt;
}

}  // namespace ventax::shell::testing
