// A terminal for tests: keys come from a script given in advance, the screen is kept as shown,
// nothing touches a real terminal. Running out of keys throws ScriptExhausted, so a test whose
// code waits for more keys than it scripted fails with the screen of that moment in the message.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "screen/terminal.h"

namespace ventax::screen {

class ScriptExhausted : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedTerminal final : public Terminal {
 public:
  ScriptedTerminal() = default;
  ScriptedTerminal(std::initializer_list<Key> keys) { push(keys); }

  // Adds keys, or a mouse report, to the end of the script.
  void push(Key key) { keys_.push_back(Input{key, {}}); }
  void push(std::initializer_list<Key> keys) {
    for (Key key : keys) push(key);
  }
  void push(const std::vector<Key>& keys) {
    for (Key key : keys) push(key);
  }
  void push(const MouseEvent& mouse) { keys_.push_back(Input{0, mouse}); }
  void push(const std::vector<Input>& inputs) {
    keys_.insert(keys_.end(), inputs.begin(), inputs.end());
  }
  // Adds the keys that type a text (keys_for_text).
  void type(std::string_view text);

  std::size_t keys_left() const { return keys_.size(); }

  void show(const Screen& screen) override;
  Input read_input() override;
  void shut_down() override;
  void release() override;

  // The screen as last shown.
  const Screen& shown() const { return shown_; }
  // The screen as it stood while each key was awaited: waits()[0] is the picture when the
  // first key was read.
  const std::vector<Screen>& waits() const { return waits_; }
  int shows() const { return shows_; }
  int shut_downs() const { return shut_downs_; }
  int releases() const { return releases_; }
  bool started() const { return started_; }

 private:
  std::deque<Input> keys_;
  Screen shown_;
  std::vector<Screen> waits_;
  int shows_ = 0;
  int shut_downs_ = 0;
  int releases_ = 0;
  bool started_ = false;
};

}  // namespace ventax::screen
