/*
 * Opens the compressed catalog named from the user's name, reads only its title line, and asks for
 * its password. The constructor fixes NAME.vx once. open and read_title give back either a file or
 * title, or a Stop shaped by the failure_end chosen at construction, so the command tells a
 * failure just once. read_title decodes with a TitleOnly handler that halts at the first line end.
 * ask_password and check_password then hand the title's check_form to check_catalog_password.
 */
#include "commands/catalog_input.h"

#include <functional>

#include "catalog/catalog_expander.h"
#include "commands/failure_voice.h"
#include "commands/password_prompt.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/quote.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

// Feeds the title line and stops the decoding at its end.
class TitleOnly final : public catalog::LineHandler {
 public:
  // Every decoded part of the first line goes to the StoredTitleLine, which keeps only what a
  // password check needs.
  catalog::Flow line_part(std::string_view part) override {
    title.feed(part);
    return catalog::Flow::go_on;
  }
  // Stopping at the first line end means nothing past the title line is decoded, however long the
  // catalog is.
  catalog::Flow line_end(bool) override { return catalog::Flow::stop; }

  catalog::StoredTitleLine title;
};

}  // namespace

CatalogInput::CatalogInput(files::FileSystem& file_system, program::Console& console,
                           const std::string& name, CatalogFailureEnd failure_end)
    : file_system_(file_system), console_(console), failure_end_(failure_end) {
  // Any extension the user gave is replaced, so the name passed and the name opened can differ.
  std::string base = name;
  text::strip_extension(base);
  name_ = base + ".vx";
}

std::string CatalogInput::path() {
  // When no existing file matches without regard to case, the formed name itself is used, so a
  // missing catalog still has a name to open and report.
  return files::existing_name_ignore_case(file_system_, name_).value_or(name_);
}

files::OpenedFile CatalogInput::try_open() { return file_system_.open_for_reading(path()); }

CatalogInput::Opened CatalogInput::open() {
  files::OpenedFile opened = try_open();
  if (opened.file) return {std::move(opened.file), std::nullopt};
  // Only error_exit gives a missing catalog its own "Can't find" message and missing_catalog
  // status; every other fault, and plain, goes through reading_failure.
  if (failure_end_ == CatalogFailureEnd::error_exit && opened.status.missing()) {
    return {nullptr, Stop{program::error_end(program::ExitStatus::missing_catalog),
                          "Can't find " + text::escaped(name_) + "\n"}};
  }
  return {nullptr, reading_failure(opened.status)};
}

Stop CatalogInput::reading_failure(const files::Status& fault) const {
  // An interrupt gets the signal's end with an empty message, so tell prints nothing for it.
  if (fault.code() == files::Status::Code::stopped) return {program::interrupt_end(), {}};
  if (failure_end_ == CatalogFailureEnd::plain) {
    return {program::plain_end(failure_status(failure_of(fault))), fault_line(name_, fault)};
  }
  return {program::error_end(program::ExitStatus::expansion_error),
          files::cant_read(name_, fault) + "\n"};
}

StepEnd CatalogInput::check_read(const files::InputFile& file) const {
  if (file.status().ok()) return std::nullopt;
  return reading_failure(file.status());
}

CatalogInput::Title CatalogInput::read_title() {
  Opened opened = open();
  if (opened.stop) return {{}, opened.stop};
  TitleOnly reader;
  catalog::expand_lines(*opened.file, reader);
  // The title is returned even when reading failed partway, so callers must look at stop before
  // trusting it.
  return {reader.title, check_read(*opened.file)};
}

void CatalogInput::ask_password(const catalog::StoredTitleLine& title, screen::Display* display,
                                std::istream& password_input, std::string_view command,
                                bool name_on_failure) {
  if (!title.protected_by_password()) return;
  // Both handlers stay empty unless their case applies; the lambdas capture by reference and are
  // only called within the check below.
  std::function<void()> nothing_given;
  if (failure_end_ == CatalogFailureEnd::plain) {
    nothing_given = [&] { fail(console_, Failure::no_password, name_, command); };
  }
  std::function<void()> wrong_answer;
  if (name_on_failure) {
    wrong_answer = [&] {
      console_ << "VENTAX: " << text::escaped(name_) << ": Password Failure\n";
      program::end_program(program::ExitStatus::password_failure);
    };
  }
  check_catalog_password(title.check_form(), display, password_input, console_, nothing_given,
                         wrong_answer);
}

void check_password(const catalog::StoredTitleLine& title, screen::Display* display,
                    std::istream& password_input, program::Console& console) {
  if (!title.protected_by_password()) return;
  check_catalog_password(title.check_form(), display, password_input, console);
}

}  // namespace ventax::commands
