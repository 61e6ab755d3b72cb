// A run's state over a scripted display, for in-process tests of the program's screens, and a
// scratch directory made the current one for the test's lifetime (the settings file and the
// picker's searches work in the current directory).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>

#include "screen/screen_test_support.h"
#include "shell/app.h"
#include "support/scratch_dir.h"

namespace ventax::shell::testing {

struct TestApp {
  explicit TestApp(std::initializer_list<screen::Key> script = {}) : d(script) {}

  screen::testing::ScriptedDisplay d;
  std::ostringstream console;
  App app{.console = console, .display = d.display, .options = {}, .settings = {}, .colours = {},
          .main_window = {}};

  const screen::Screen& screen() const { return d.screen(); }
  // The screen as it stood while the n-th key (from 0) was awaited.
  const screen::Screen& at_key(std::size_t n) const { return d.keys.waits().at(n); }
};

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
