// The console: where the commands write their plain lines (standard output in a run).
//
// The shell owns the one console of a run and gives it a hook that is called before every piece
// of text; the shell's hook shuts the screen down when one is up, so that console lines never
// land on a window and commands never need to know whether a screen exists.
#pragma once

#include <concepts>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace ventax::program {

class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Called before each write from now on (nothing is called when no hook is set).
  void set_before_output(std::function<void()> hook) { before_output_ = std::move(hook); }

  Console& operator<<(std::string_view text);
  Console& operator<<(const char* text) { return *this << std::string_view(text); }
  Console& operator<<(const std::string& text) { return *this << std::string_view(text); }
  Console& operator<<(char c) { return *this << std::string_view(&c, 1); }
  template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>) Console& operator<<(
      Number number) {
    return *this << std::to_string(number);
  }

  // Hands what was written to the stream's destination now (progress dots show as they come).
  void flush();

 private:
  std::ostream& out_;
  std::function<void()> before_output_;
};

}  // namespace ventax::program
