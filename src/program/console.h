// The console: where the commands write their plain lines (standard output in a run).
//
// Whatever a command writes, the console shows no control character but the line break: any
// other (an escape sequence from a file name or a file's text, a carriage return) reaches the
// stream as a visible escape by the rule of text/quote.h. Names and texts from files are meant to
// be quoted where they enter a message; this is the last line of defence behind that.
//
// The shell owns the one console of a run and gives it a hook that is called before every piece
// of text; the shell's hook shuts the screen down when one is up, so that console lines never
// land on a window and commands never need to know whether a screen exists.
#pragma once

#include <concepts>
#include <functional>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>

#include "text/quote.h"

namespace ventax::program {

class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}
  ~Console();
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
  text::ControlEscaper escaper_{"\n"};
};

// Stands between a stream and its buffer for as long as it lives: every control character
// written to the stream but the line break, the tab and the carriage return (with which a
// progress bar redraws its line) reaches the buffer as a visible escape (text/quote.h). The
// shell puts one on standard error, so that no message, whoever writes it, can carry an escape
// sequence to the terminal.
class EscapingStream {
 public:
  explicit EscapingStream(std::ostream& stream);
  ~EscapingStream();
  EscapingStream(const EscapingStream&) = delete;
  EscapingStream& operator=(const EscapingStream&) = delete;

 private:
  class Buffer final : public std::streambuf {
   public:
    explicit Buffer(std::streambuf* next) : next_(next) {}
    std::streambuf* next() const { return next_; }
    // Hands on what is held back.
    void finish();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    bool put(std::string_view piece);

    std::streambuf* next_;
    text::ControlEscaper escaper_{"\n\t\r"};
  };

  std::ostream& stream_;
  Buffer buffer_;
};

}  // namespace ventax::program
