// A run's state over a scripted display, for in-process tests of the program's screens, and a
// scratch directory made the current one for the test's lifetime (the settings file and the
// picker's searches work in the current directory).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>

#include "files/file_system.h"
#include "program/console.h"
#include "program/program_exit.h"
#include "screen/screen_test_support.h"
#include "shell/app.h"
#include "support/scratch_dir.h"

namespace ventax::shell::testing {

struct TestApp {
  explicit TestApp(std::initializer_list<screen::Key> script = {}, SettingsRecord settings = {})
      : d(script) {
    app.settings = settings;
    app.settings_as_read = settings;  // as if read from the settings file at start-up
  }

  screen::testing::ScriptedDisplay d;
  std::ostringstream out;
  program::Console console{out};
  files::DiskFileSystem disk;
  App app{console, d.display, disk};

  screen::ScriptedTerminal& keys() { return d.keys; }
  const screen::Screen& screen() const { return d.screen(); }
  // The screen as it stood while the n-th key (from 0) was awaited.
  const screen::Screen& at_key(std::size_t n) const { return d.keys.waits().at(n); }
  // The screen while the last key was awaited.
  const screen::Screen& last_wait() const { return d.keys.waits().back(); }
};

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

// A TestApp whose main colours are yellow on blue.
struct ScriptedApp : TestApp {
  explicit ScriptedApp(std::initializer_list<screen::Key> script = {})
      : TestApp(script, yellow_on_blue_settings()) {}
};

// Runs a body that ends the program; the end it took, or nothing when it returned.
inline std::optional<program::ProgramExit> ending_of(const std::function<void()>& body) {
  try {
    body();
  } catch (const program::ProgramExit& exit) {
    return exit;
  }
  return std::nullopt;
}

class InScratchDir {
 public:
  InScratchDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
  }
  ~InScratchDir() { std::filesystem::current_path(previous_); }
  InScratchDir(const InScratchDir&) = delete;
  InScratchDir& operator=(const InScratchDir&) = delete;

  ventax::testing::ScratchDir dir;

 private:
  std::filesystem::path previous_;
};

}  // namespace ventax::shell::testing
