// The start and shut-down of the text-window layer, as the program shell sees them.
// Starting is lazy: the layer touches the terminal only when the first window opens or the
// first key is read, so commands that write plain console lines never need a terminal.
#pragma once

namespace ventax::screen {

class TextLayer {
 public:
  virtual ~TextLayer() = default;
  // Puts back the screen contents and cursor that were there before the layer started and
  // gives the terminal its modes back. Nothing happens when the layer never started or was
  // already shut down.
  virtual void shut_down() = 0;
  // Gives the terminal its modes back but leaves the last picture visible. Nothing happens
  // when the layer never started or was already shut down.
  virtual void release() = 0;
};

// A layer that never had a terminal: both operations do nothing.
class NoTextLayer final : public TextLayer {
 public:
  void shut_down() override {}
  void release() override {}
};

}  // namespace ventax::screen
