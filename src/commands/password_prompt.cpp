#include "commands/password_prompt.h"

#include <algorithm>
#include <span>

#include "catalog/source_text.h"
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
  const std::string answer = display != nullptr ? ask_in_window(*display) : read_first_line(input);
  if (!password_matches(answer, *password)) {
    console << "\nPassword Failure\n";
    program::end_program(program::ExitStatus::password_failure);
  }
}

}  // namespace ventax::commands
