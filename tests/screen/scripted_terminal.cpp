/*
 * Implements the scripted terminal's input and lifecycle. show keeps the latest screen, and
 * read_input records that screen before handing out the next queued input. shut_down and release
 * each count only while the terminal is started.
 */
#include "screen/scripted_terminal.h"

namespace ventax::screen {

void ScriptedTerminal::type(std::string_view text) { push(keys_for_text(text)); }

void ScriptedTerminal::show(const Screen& screen) {
  shown_ = screen;
  started_ = true;
  ++shows_;
}

Input ScriptedTerminal::read_input() {
  started_ = true;
  // The screen is recorded before the empty check, so the thrown message counts the keys read as
  // waits_.size() - 1.
  waits_.push_back(shown_);
  if (keys_.empty()) {
    throw ScriptExhausted("the scripted keys ran out after " + std::to_string(waits_.size() - 1) +
                          " keys; the screen was:\n" + shown_.dump());
  }
  Input input = keys_.front();
  keys_.pop_front();
  return input;
}

void ScriptedTerminal::shut_down() {
  if (!started_) return;
  started_ = false;
  ++shut_downs_;
}

void ScriptedTerminal::release() {
  if (!started_) return;
  started_ = false;
  ++releases_;
}

}  // namespace ventax::screen
