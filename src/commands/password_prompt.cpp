#include "commands/password_prompt.h"

#include <poll.h>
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

// The first line of the input, without its line end; as the field, at most 20 characters. At
// most answer_read_bound bytes are read: the rest of a longer line is left unread and ignored.
std::string read_first_line(std::istream& input) {
  std::string answer;
  while (answer.size() < answer_read_bound) {
    const std::optional<char> byte = next_byte(input);
    if (!byte || *byte == '\n') break;
    answer += *byte;
  }
  program::check_interrupt();
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  if (answer.size() > static_cast<std::size_t>(password_field_width)) {
    answer.resize(static_cast<std::size_t>(password_field_width));
  }
  return answer;
}

}  // namespace

void check_catalog_password(std::string_view stored_title, screen::Display* display,
                            std::istream& input, program::Console& console) {
  // Only the first 79 bytes were shifted when the catalog was compressed.
  std::string line(stored_title);
  const std::size_t shifted = std::min(line.size(), catalog::shifted_title_bytes);
  catalog::shift_password(std::span(reinterpret_cast<std::uint8_t*>(line.data()), shifted),
                          catalog::ShiftDirection::remove);
  if (line.find('|') == std::string::npos) return;
  const std::string password = catalog::split_title_line(line).password;
  std::string answer = display != nullptr ? ask_in_window(*display) : read_first_line(input);
  text::trim_blanks(answer, text::trim_both);
  if (!text::equals_ignore_case(answer, password)) {
    console << "\nPassword Failure\n";
    program::end_program(program::ExitStatus::password_failure);
  }
}

}  // namespace ventax::commands
