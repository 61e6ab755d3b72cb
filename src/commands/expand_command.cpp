#include "commands/expand_command.h"

#include <cstring>
#include <functional>
#include <memory>
#include <span>

#include "catalog/catalog_expander.h"
#include "catalog/source_text.h"
#include "commands/password_prompt.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

constexpr std::size_t chunk_size = 1 << 16;

// Stops the first pass once the title line is known.
struct TitleFound {};

class TitleReader final : public catalog::LineHandler {
 public:
  void line(std::string_view text, bool) override {
    title = std::string(text);
    throw TitleFound{};
  }
  std::string title;
};

// Writes every line, the title line's password shift removed, in large pieces.
class TextWriter final : public catalog::LineHandler {
 public:
  explicit TextWriter(const std::function<void(std::string_view)>& write) : write_(write) {}

  void line(std::string_view text, bool) override {
    if (first_) {
      first_ = false;
      std::string title(text);
      const std::size_t shifted = std::min(title.size(), catalog::shifted_title_bytes);
      catalog::shift_password(std::span(reinterpret_cast<std::uint8_t*>(title.data()), shifted),
                              catalog::ShiftDirection::remove);
      buffer_ += title;
    } else {
      buffer_ += text;
    }
    if (buffer_.size() >= chunk_size) flush();
  }
  void progress_mark() override { program::check_interrupt(); }

  void flush() {
    if (!buffer_.empty()) write_(buffer_);
    buffer_.clear();
  }

 private:
  const std::function<void(std::string_view)>& write_;
  std::string buffer_;
  bool first_ = true;
};

class Expansion {
 public:
  Expansion(files::FileSystem& file_system, program::Console& console, const std::string& name)
      : file_system_(file_system), console_(console) {
    std::string base = name;
    text::strip_extension(base);
    catalog_name_ = base + ".vx";
  }

  std::unique_ptr<files::InputFile> open() {
    const std::string path =
        files::existing_name_ignore_case(catalog_name_).value_or(catalog_name_);
    files::OpenedFile opened = file_system_.open_for_reading(path);
    if (opened.file) return std::move(opened.file);
    if (opened.fault.missing()) {
      console_ << "Can't find " + catalog_name_ + "\n";
      program::end_program(program::ExitStatus::missing_catalog);
    }
    fail_reading(opened.fault);
  }

  [[noreturn]] void fail_reading(const files::FileFault& fault) {
    console_ << "Can't read " + catalog_name_ + ": " + fault.reason() + "\n";
    program::end_program(program::ExitStatus::missing_catalog);
  }

  void check_read(const files::InputFile& file) {
    if (file.error() != 0) fail_reading({.error = file.error()});
  }

  std::string title() {
    std::unique_ptr<files::InputFile> file = open();
    TitleReader reader;
    try {
      catalog::expand_lines(*file, reader);
    } catch (const TitleFound&) {
    }
    check_read(*file);
    return reader.title;
  }

  void write_text(const std::function<void(std::string_view)>& write) {
    std::unique_ptr<files::InputFile> file = open();
    TextWriter writer(write);
    catalog::expand_lines(*file, writer);
    check_read(*file);
    writer.flush();
  }

 private:
  files::FileSystem& file_system_;
  program::Console& console_;
  std::string catalog_name_;
};

}  // namespace

void expand_catalog(files::FileSystem& file_system, program::Console& console,
                    const std::string& name, const std::optional<std::string>& output,
                    screen::Display* display, std::istream& password_input) {
  Expansion expansion(file_system, console, name);
  check_catalog_password(expansion.title(), display, password_input, console);

  if (!output) {
    expansion.write_text([&console](std::string_view text) { console << text; });
    console.flush();
    program::end_program(program::ExitStatus::success);
  }
  const std::string path = files::existing_name_ignore_case(*output).value_or(*output);
  files::StartedFile started = file_system.start_replacing(path);
  if (!started.file) {
    console << "Can't write " + *output + ": " + started.fault.reason() + "\n";
    program::end_program(program::ExitStatus::write_fault);
  }
  expansion.write_text([&started](std::string_view text) { started.file->write_text(text); });
  if (!started.file->commit()) {
    console << "Can't write " + *output + ": " + std::strerror(started.file->error()) + "\n";
    program::end_program(program::ExitStatus::write_fault);
  }
  program::end_program(program::ExitStatus::success);
}

}  // namespace ventax::commands
