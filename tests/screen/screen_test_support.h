// Helpers for tests that draw through the window layer: a display over a scripted terminal,
// and checks of screen cells that print the whole screen when they fail.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string_view>

#include "screen/display.h"
#include "screen/scripted_terminal.h"
#include "text/cp437.h"

namespace ventax::screen::testing {

// A Display whose terminal is a ScriptedTerminal the test can reach as `keys`.
struct ScriptedDisplay {
  explicit ScriptedDisplay(std::initializer_list<Key> script = {})
      : owned(std::make_unique<ScriptedTerminal>(script)),
        keys(*owned),
        display(std::move(owned)) {}

  std::unique_ptr<ScriptedTerminal> owned;  // moved into the display
  ScriptedTerminal& keys;
  Display display;

  const Screen& screen() const { return display.screen(); }
};

// The cells from (row, col) on hold `text` (UTF-8, turned into code page 437: "╔═░" and plain
// ASCII alike), each in `attr`.
::testing::AssertionResult cells_are(const Screen& screen, int row, int col, std::string_view text,
                                     Attr attr);
// The same, characters only.
::testing::AssertionResult text_is(const Screen& screen, int row, int col, std::string_view text);

}  // namespace ventax::screen::testing
