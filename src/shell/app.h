// The state of one run, created once by start-up and passed by reference within the shell.
// Nothing below the shell includes it: the commands and widgets take what they use.
#pragma once

#include "commands/face.h"
#include "files/file_system.h"
#include "program/console.h"
#include "screen/display.h"
#include "screen/pick_list.h"
#include "shell/run_options.h"
#include "shell/settings.h"

namespace ventax::shell {

struct App {
  App(program::Console& console_in, screen::Display& display_in, files::FileSystem& file_system_in)
      : console(console_in), display(display_in), file_system(file_system_in) {}

  program::Console& console;  // shuts the screen down before its first line
  screen::Display& display;
  files::FileSystem& file_system;
  RunOptions options;  // the command line, read once before the settings file
  // How the run speaks, decided once from the command line before any command runs.
  commands::Face face = commands::Face::original(true);
  SettingsRecord settings;
  SettingsRecord settings_as_read;  // the record as last read from or written to the file
  SettingsLoad settings_load = SettingsLoad::missing;
  ScreenColours colours;
  int window_attribute = 7;    // the attribute the current screen's windows open with
  screen::Window main_window;  // the full-screen window, open from the menu's start on
  screen::Window menu_help;    // the main menu's item help, open while its list waits
};

// Writes this run's changes of the settings record into the settings file, keeping what
// another run changed meanwhile. Takes the directory's lock first (lock_settings_file), the one
// place a save takes it, and hands it to the save; error exit 4 when it can't be written, or when
// the file exists but could not be read at start-up (writing it would lose its contents). Returns
// true when there was no settings file and this call created it.
bool store_settings(App& app);

// The options every pick list of the program runs with: Alt-R shows the settings panel.
screen::PickOptions list_options(App& app);

}  // namespace ventax::shell
