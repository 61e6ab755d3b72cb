#include "commands/password_prompt.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <span>

#include "catalog/source_text.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "screen/fields.h"
#include "text/text.h"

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

// The first line of the input, without its line end; as the field, at most 20 characters.
std::string read_first_line(std::istream& input) {
  std::string answer;
  if (!std::getline(input, answer)) return {};
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  if (answer.size() > static_cast<std::size_t>(password_field_width)) {
    answer.resize(static_cast<std::size_t>(password_field_width));
  }
  return answer;
}

// The longest answer taken from a terminal; the rest of a longer line is read and dropped.
constexpr std::size_t terminal_answer_limit = 256;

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
      if (answer.size() < terminal_answer_limit) answer += c;
    }
    write_all(prompt_fd, "\n");  // the Enter that was not echoed
  }
  if (tty >= 0) ::close(tty);
  program::check_interrupt();
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  if (answer.size() > static_cast<std::size_t>(password_field_width)) {
    answer.resize(static_cast<std::size_t>(password_field_width));
  }
  return answer;
}

// Where the answer comes from without windows: the terminal when standard input is one, else
// the first line of the input.
std::string ask_without_windows(std::istream& input) {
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

void check_catalog_password(std::string_view stored_title, screen::Display* display,
                            std::istream& input, program::Console& console) {
  const std::optional<std::string> password = stored_password(stored_title);
  if (!password) return;
  const std::string answer =
      display != nullptr ? ask_in_window(*display) : ask_without_windows(input);
  if (!password_matches(answer, *password)) {
    console << "\nPassword Failure\n";
    program::end_program(program::ExitStatus::password_failure);
  }
}

}  // namespace ventax::commands
