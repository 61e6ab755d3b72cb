#include "commands/password_prompt.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <optional>
#include <span>

#include "catalog/source_text.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "screen/fields.h"
#include "text/cp437.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::commands {

namespace {

std::string ask_in_window(screen::Display& display) {
  std::optional<screen::Window> window = display.open_window(
      {.row = 7, .col = 30, .width = 24, .height = 1, .text_attr = 7, .border_attr = 7});
  if (!window) program::end_program(program::ExitStatus::failure);
  window->set_title("Password, Please:");
  screen::TextField field{.row = 0, .col = 0, .width = password_field_width, .masked = true};
  screen::edit_field(*window, field);
  window->close();
  return field.text;
}

// The answer is read up to this many bytes: a line end after it is never looked for, so an
// endless input (a device, a pipe without line ends) costs neither memory nor time.
constexpr std::size_t answer_read_bound = 256;

// One byte of standard input, waiting in short steps so that a signal ends the program even
// when it arrives just before the wait; nullopt at the end of the input or on a read error.
std::optional<char> next_standard_input_byte() {
  for (;;) {
    program::check_interrupt();
    pollfd ready{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    const int polled = ::poll(&ready, 1, 100);
    if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    program::check_interrupt();
    char byte = 0;
    const ssize_t count = ::read(STDIN_FILENO, &byte, 1);
    if (count == 1) return byte;
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return std::nullopt;
  }
}

std::optional<char> next_byte(std::istream& input) {
  // Nothing else reads standard input, so its descriptor can be read without the stream.
  if (&input == &std::cin) return next_standard_input_byte();
  program::check_interrupt();
  char byte = 0;
  if (!input.get(byte)) return std::nullopt;
  return byte;
}

// The first line of the input, without its line end; nothing when the input ends before its
// first byte. At most answer_read_bound bytes are read: the rest of a longer line is left unread
// and ignored.
std::optional<std::string> read_first_line(std::istream& input) {
  std::string answer;
  bool any = false;
  while (answer.size() < answer_read_bound) {
    const std::optional<char> byte = next_byte(input);
    if (!byte && !any) return std::nullopt;
    any = true;
    if (!byte || *byte == '\n') break;
    answer += *byte;
  }
  program::check_interrupt();
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

// Puts the terminal's modes back when it goes out of scope, on every way out.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
    quiet.c_lflag |= ICANON | ISIG;  // whole lines; Ctrl-C still interrupts
    active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(fd_, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Asks "Password: " on the controlling terminal (standard error when there is none) and reads a
// line from standard input, a terminal, with echo off. Ctrl-C ends the program through the
// error exit after the modes are back.
std::string ask_on_terminal() {
  const int tty = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
  const int prompt_fd = tty >= 0 ? tty : STDERR_FILENO;
  std::string answer;
  {
    EchoOff echo_off(STDIN_FILENO);
    write_all(prompt_fd, "Password: ");
    for (;;) {
      // A signal that came just before a read would not interrupt it: wait in short steps.
      if (program::pending_signal() != 0) break;
      pollfd ready{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      char c;
      const ssize_t count = ::read(STDIN_FILENO, &c, 1);
      if (count < 0 && errno == EINTR) {
        if (program::pending_signal() != 0) break;
        continue;
      }
      if (count <= 0 || c == '\n') break;
      if (answer.size() < answer_read_bound) answer += c;  // the rest is read and dropped
    }
    write_all(prompt_fd, "\n");  // the Enter that was not echoed
  }
  if (tty >= 0) ::close(tty);
  program::check_interrupt();
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

// Where the answer comes from without windows: the terminal when standard input is one, else
// the first line of the input.
std::optional<std::string> ask_without_windows(std::istream& input) {
  if (&input == &std::cin && ::isatty(STDIN_FILENO) != 0) return ask_on_terminal();
  return read_first_line(input);
}

}  // namespace

std::optional<std::string> stored_password(std::string_view stored_title) {
  // Only the first 79 bytes were shifted when the catalog was compressed.
  std::string line(stored_title);
  const std::size_t shifted = std::min(line.size(), catalog::shifted_title_bytes);
  catalog::shift_password(std::span(reinterpret_cast<std::uint8_t*>(line.data()), shifted),
                          catalog::ShiftDirection::remove);
  if (line.find('|') == std::string::npos) return std::nullopt;
  return catalog::split_title_line(line).password;
}

bool password_matches(std::string_view answer, std::string_view password) {
  std::string trimmed(answer);
  text::trim_blanks(trimmed, text::trim_both);
  return text::equals_ignore_case(trimmed, password);
}

namespace {

// An answer given outside the window counts as the field would take it: its first 20
// characters. Bytes that are UTF-8 (a script's or today's terminal's text) count as the code page
// 437 characters they name, as typed text does, so that "pässwörd" opens a catalog whose text
// was written in UTF-8; the bytes as they are count too.
bool answer_matches(const std::string& answer, std::string_view password) {
  const auto field = [](std::string text) {
    if (text.size() > static_cast<std::size_t>(password_field_width)) {
      text.resize(static_cast<std::size_t>(password_field_width));
    }
    return text;
  };
  if (password_matches(field(answer), password)) return true;
  return text::is_utf8(answer) &&
         password_matches(field(text::to_cp437(answer, text::Cp437Bytes::text)), password);
}

}  // namespace

void check_catalog_password(std::string_view stored_title, screen::Display* display,
                            std::istream& input, program::Console& console,
                            const std::function<void()>& nothing_given,
                            const std::function<void()>& wrong_answer) {
  const std::optional<std::string> password = stored_password(stored_title);
  if (!password) return;
  std::optional<std::string> answer;
  if (display == nullptr) {
    answer = ask_without_windows(input);
    if (!answer && nothing_given) nothing_given();
  }
  const bool right = display != nullptr ? password_matches(ask_in_window(*display), *password)
                                        : answer_matches(answer.value_or(""), *password);
  if (!right && wrong_answer) wrong_answer();
  if (!right) {
    console << "\nPassword Failure\n";
    program::end_program(program::ExitStatus::password_failure);
  }
}

}  // namespace ventax::commands
