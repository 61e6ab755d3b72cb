#include "commands/compress_command.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "catalog/catalog_names.h"
#include "catalog/encoder.h"
#include "catalog/menu_file.h"
#include "catalog/source_text.h"
#include "files/directory_lock.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"

namespace ventax::commands {

namespace {

constexpr std::size_t chunk_size = 1 << 16;

[[noreturn]] void fail(program::Console& console, const std::string& message) {
  console << message;
  program::end_program(program::ExitStatus::failure);
}

std::string write_failure(const std::string& name, int error) {
  return "Can't write " + name + ": " + std::strerror(error) + "\n";
}

std::string read_failure(const std::string& name, const files::FileFault& fault) {
  return "Can't read " + name + ": " + fault.reason() + "\n";
}

// A refusal of the file itself (a planted link, no ordinary file) is told as such; other
// failures to create the new version keep the command's old message.
[[noreturn]] void creation_failed(program::Console& console, const files::FileFault& fault,
                                  const std::string& name, const std::string& message) {
  if (fault.foreign_link || fault.not_regular) {
    fail(console, "Can't write " + name + ": " + fault.reason() + "\n");
  }
  fail(console, message);
}

std::string read_failure(const std::string& name, int error) {
  return read_failure(name, files::FileFault{.error = error});
}

// Opens the source for reading; a missing source and an unreadable one end the command.
std::unique_ptr<files::InputFile> open_source(files::FileSystem& file_system,
                                              program::Console& console, const std::string& path,
                                              const std::string& source_name) {
  files::OpenedFile opened = file_system.open_for_reading(path);
  if (opened.file) return std::move(opened.file);
  if (opened.fault.missing()) fail(console, "Can't find " + source_name + "\n");
  fail(console, read_failure(source_name, opened.fault));
}

// Copies the source into `copy`, expanding tabs and enforcing the line limits. Ends the
// program on a limit or a read error; `copy` is then discarded by its destructor.
void expand_tabs(files::InputFile& source, files::OutputFile& copy, const std::string& source_name,
                 int tab_width, const catalog::CatalogNames& names, program::Console& console) {
  const bool limit_items = !names.reserved && !names.order_form;
  int column = 0;
  int item_lines = 0;
  int lines = 0;
  int progress = 0;
  std::vector<std::uint8_t> input(chunk_size);
  std::vector<std::uint8_t> output;
  output.reserve(chunk_size * 2);
  // Bytes that need more than a copy: only they can change the counts or the limits.
  static constexpr auto needs_care = [] {
    std::array<bool, 256> table{};
    table['\t'] = table['\n'] = table['~'] = true;
    return table;
  }();
  while (std::size_t count = source.read(input)) {
    output.clear();
    for (std::size_t k = 0; k < count; ++k) {
      // A run of other bytes is copied whole and only moves the column, which counts 1 to
      // tab_width (the command keeps tab_width at 1 or more).
      std::size_t run_end = k;
      while (run_end < count && !needs_care[input[run_end]]) ++run_end;
      if (run_end > k) {
        output.insert(output.end(), input.begin() + static_cast<std::ptrdiff_t>(k),
                      input.begin() + static_cast<std::ptrdiff_t>(run_end));
        column = (column % tab_width + static_cast<int>(run_end - k) - 1) % tab_width + 1;
        k = run_end;
        if (k == count) break;
      }
      std::uint8_t c = input[k];
      if (column == tab_width) column = 0;
      if (c == '~') item_lines = 0;
      if (c == '\t') {
        output.insert(output.end(), static_cast<std::size_t>(tab_width - column), ' ');
        column = 0;
        continue;
      }
      if (c == '\n') {
        ++progress;
        ++lines;
        ++item_lines;
        if (item_lines > catalog::item_line_limit && limit_items) {
          copy.discard();
          fail(console,
               "Too many lines in description.  Exiting on line #" + std::to_string(lines) + ".\n");
        }
        if (progress == 30) {
          console << '.';
          progress = 0;
        }
      }
      if (lines > catalog::catalog_line_limit && !names.manual) {
        copy.discard();
        fail(console, "\nFile too long.  Delete some items.\n");
      }
      output.push_back(c);
      ++column;
      if (c == '\n') column = 0;
    }
    copy.write(output);
    console.flush();  // the dots show as the work goes on
  }
  if (source.error() != 0) fail(console, "\n" + read_failure(source_name, source.error()));
}

// Yields the title line with its password shifted, then the rest of the file unchanged. The
// encoder reads it in large chunks; the console is flushed at each, so that its dots show as
// the work goes on.
class ShiftedTitleSource final : public files::ByteSource {
 public:
  ShiftedTitleSource(std::vector<std::uint8_t> title, files::ByteSource& rest,
                     program::Console& console)
      : title_(std::move(title)), rest_(rest), console_(console) {}

  std::size_t read(std::span<std::uint8_t> buffer) override {
    if (position_ < title_.size()) {
      std::size_t count = std::min(buffer.size(), title_.size() - position_);
      std::memcpy(buffer.data(), title_.data() + position_, count);
      position_ += count;
      return count;
    }
    console_.flush();
    return rest_.read(buffer);
  }

 private:
  std::vector<std::uint8_t> title_;
  std::size_t position_ = 0;
  files::ByteSource& rest_;
  program::Console& console_;
};

// Reads the title line: up to 79 bytes, ending after the first LF if one comes sooner.
std::vector<std::uint8_t> read_title_line(files::InputFile& source) {
  std::vector<std::uint8_t> title;
  std::uint8_t byte;
  while (title.size() < catalog::shifted_title_bytes && source.read(std::span(&byte, 1)) == 1) {
    title.push_back(byte);
    if (byte == '\n') break;
  }
  return title;
}

}  // namespace

void compress_catalog(files::FileSystem& file_system, program::Console& console,
                      const std::string& source_name, int tab_width) {
  if (auto reason = catalog::reason_not_to_compress(source_name)) {
    fail(console, "Can't compress " + source_name + ": " + *reason + "\n");
  }
  const catalog::CatalogNames names = catalog::catalog_names(source_name);
  if (tab_width == 0) tab_width = catalog::default_tab_width;
  // A name with a line break would write its menu entry across two lines.
  if (!names.reserved && names.output_name.find_first_of("\r\n") != std::string::npos) {
    fail(console, "Can't enter a file name with a line break in a menu file\n");
  }
  const std::string source_path =
      files::existing_name_ignore_case(source_name).value_or(source_name);
  // Another run's menu update, or a menu file that can't be read, must stop the command before
  // the source changes.
  files::DirectoryLock menu_lock;
  catalog::lock_menu_file(menu_lock, console, source_name);
  catalog::check_menu_file(file_system, console, source_name);

  {
    std::unique_ptr<files::InputFile> source =
        open_source(file_system, console, source_path, source_name);
    files::StartedFile copy = file_system.start_replacing(source_path);
    if (!copy.file)
      creation_failed(console, copy.fault, source_name, "Can't open temporary file.\n");
    console << "Checking file and expanding tabs.";
    expand_tabs(*source, *copy.file, source_name, tab_width, names, console);
    console << "\n";
    if (!copy.file->commit()) {
      if (!copy.file->rename_failed())
        fail(console, write_failure(source_name, copy.file->error()));
      console << "Can't rename file.\n";
    }
  }

  std::unique_ptr<files::InputFile> source =
      open_source(file_system, console, source_path, source_name);
  console << "Looking for security code.\n";
  std::vector<std::uint8_t> title = read_title_line(*source);
  if (catalog::shift_password(title, catalog::ShiftDirection::apply))
    console << "Encrypting security code.\n";

  const std::string output_path =
      files::existing_name_ignore_case(names.output_name).value_or(names.output_name);
  files::StartedFile output = file_system.start_replacing(output_path);
  if (!output.file)
    creation_failed(console, output.fault, names.output_name, "??? " + source_name + "\n");
  ShiftedTitleSource input(std::move(title), *source, console);
  console << "\nCompressing: .";
  const catalog::EncodeTotals totals =
      catalog::encode(input, *output.file, [&console](std::uint64_t) { console << '.'; });
  if (totals.bytes_read > 0) {
    console << "\nOriginal File: " << totals.bytes_read << " bytes\n"
            << "Compressed File: " << totals.bytes_written << " bytes\n";
  }
  if (source->error() != 0) fail(console, read_failure(source_name, source->error()));
  if (!output.file->commit()) fail(console, write_failure(names.output_name, output.file->error()));

  catalog::update_menu_file(file_system, console, source_name);
  program::check_interrupt();  // an interrupt that came at the very end is not a success
  program::end_program(program::ExitStatus::success);
}

}  // namespace ventax::commands
