#include "commands/compress_command.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <filesystem>
#include <iostream>

#include "catalog/catalog_names.h"
#include "catalog/encoder.h"
#include "catalog/menu_file.h"
#include "catalog/source_text.h"
#include "commands/progress_bar.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"

namespace ventax::commands {

namespace {

constexpr std::size_t chunk_size = 1 << 16;

// Where the compression of one file reports.
struct Report {
  program::Console& console;   // failures and the lines that always show
  program::Console& progress;  // -c's progress lines and dots: the console, or nowhere
  const CompressStyle& style;
  ProgressBar& bar;
};

// Ends the compression of one file after its message; compress_file turns it into the file's
// failure status.
struct Refused {};

[[noreturn]] void fail(const Report& report, std::string message) {
  // Without progress dots before it, a message needs no line end to start on a line of its own.
  if (report.style.script) message.erase(0, message.find_first_not_of('\n'));
  report.bar.wipe();
  report.console << message;
  throw Refused{};
}

std::string write_failure(const std::string& name, int error) {
  return "Can't write " + name + ": " + std::strerror(error) + "\n";
}

std::string read_failure(const std::string& name, const files::FileFault& fault) {
  return "Can't read " + name + ": " + fault.reason() + "\n";
}

// A refusal of the file itself (a planted link, no ordinary file) is told as such; other
// failures to create the new version keep the command's old message.
[[noreturn]] void creation_failed(const Report& report, const files::FileFault& fault,
                                  const std::string& name, const std::string& message) {
  if (fault.foreign_link || fault.not_regular) {
    fail(report, "Can't write " + name + ": " + fault.reason() + "\n");
  }
  fail(report, message);
}

std::string read_failure(const std::string& name, int error) {
  return read_failure(name, files::FileFault{.error = error});
}

// Opens the source for reading; a missing source and an unreadable one end the command.
std::unique_ptr<files::InputFile> open_source(files::FileSystem& file_system, const Report& report,
                                              const std::string& path,
                                              const std::string& source_name) {
  files::OpenedFile opened = file_system.open_for_reading(path);
  if (opened.file) return std::move(opened.file);
  if (opened.fault.missing()) fail(report, "Can't find " + source_name + "\n");
  fail(report, read_failure(source_name, opened.fault));
}

// Copies the source into `copy`, expanding tabs and enforcing the line limits. Ends the
// program on a limit or a read error; `copy` is then discarded by its destructor.
void expand_tabs(files::InputFile& source, files::OutputFile& copy, const std::string& source_name,
                 int tab_width, const catalog::CatalogNames& names, const Report& report) {
  const bool limit_items = !names.reserved && !names.order_form;
  int column = 0;
  int item_lines = 0;
  int lines = 0;
  int progress = 0;
  std::uint64_t bytes_read = 0;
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
          fail(report,
               "Too many lines in description.  Exiting on line #" + std::to_string(lines) + ".\n");
        }
        if (progress == 30) {
          report.progress << '.';
          progress = 0;
        }
      }
      if (lines > catalog::catalog_line_limit && !names.manual) {
        copy.discard();
        fail(report, "\nFile too long.  Delete some items.\n");
      }
      output.push_back(c);
      ++column;
      if (c == '\n') column = 0;
    }
    copy.write(output);
    report.progress.flush();  // the dots show as the work goes on
    bytes_read += count;
    report.bar.update(bytes_read);
  }
  if (source.error() != 0) fail(report, "\n" + read_failure(source_name, source.error()));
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

// The size of the source for the progress bar (0 when it can't be told; the bar then shows
// 100%). Only asked for when a bar shows.
std::uint64_t size_for_bar(const ProgressBar& bar, const std::string& path) {
  if (!bar.shown()) return 0;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// Compresses one file, ending with Refused after the message of a failure.
void compress(files::FileSystem& file_system, const Report& report, const std::string& source_name,
              int tab_width) {
  program::Console& console = report.console;
  if (auto reason = catalog::reason_not_to_compress(source_name)) {
    fail(report, "Can't compress " + source_name + ": " + *reason + "\n");
  }
  const catalog::CatalogNames names = catalog::catalog_names(source_name);
  if (tab_width == 0) tab_width = catalog::default_tab_width;
  // A name with a line break would write its menu entry across two lines.
  if (!names.reserved && names.output_name.find_first_of("\r\n") != std::string::npos) {
    fail(report, "Can't enter a file name with a line break in a menu file\n");
  }
  const std::string source_path =
      files::existing_name_ignore_case(source_name).value_or(source_name);
  const std::uint64_t source_size = size_for_bar(report.bar, source_path);
  // A menu file that can't be read must stop the command before the source changes.
  catalog::check_menu_file(file_system, console, source_name);

  {
    std::unique_ptr<files::InputFile> source =
        open_source(file_system, report, source_path, source_name);
    files::StartedFile copy = file_system.start_replacing(source_path);
    if (!copy.file)
      creation_failed(report, copy.fault, source_name, "Can't open temporary file.\n");
    report.progress << "Checking file and expanding tabs.";
    report.bar.start(source_name + ": checking", source_size);
    expand_tabs(*source, *copy.file, source_name, tab_width, names, report);
    report.progress << "\n";
    if (!copy.file->commit()) {
      if (!copy.file->rename_failed()) fail(report, write_failure(source_name, copy.file->error()));
      console << "Can't rename file.\n";
    }
  }

  std::unique_ptr<files::InputFile> source =
      open_source(file_system, report, source_path, source_name);
  report.progress << "Looking for security code.\n";
  std::vector<std::uint8_t> title = read_title_line(*source);
  if (catalog::shift_password(title, catalog::ShiftDirection::apply))
    report.progress << "Encrypting security code.\n";

  const std::string output_path =
      files::existing_name_ignore_case(names.output_name).value_or(names.output_name);
  files::StartedFile output = file_system.start_replacing(output_path);
  if (!output.file)
    creation_failed(report, output.fault, names.output_name, "??? " + source_name + "\n");
  ShiftedTitleSource input(std::move(title), *source, report.progress);
  report.progress << "\nCompressing: .";
  report.bar.start(source_name + ": compressing", size_for_bar(report.bar, source_path));
  const catalog::EncodeTotals totals =
      catalog::encode(input, *output.file, [&report](std::uint64_t bytes_read) {
        report.progress << '.';
        report.bar.update(bytes_read);
      });
  report.bar.update(totals.bytes_read);
  report.bar.wipe();
  if (totals.bytes_read > 0) {
    report.progress << "\nOriginal File: " << totals.bytes_read << " bytes\n"
                    << "Compressed File: " << totals.bytes_written << " bytes\n";
  }
  if (source->error() != 0) fail(report, read_failure(source_name, source->error()));
  if (!output.file->commit()) fail(report, write_failure(names.output_name, output.file->error()));

  catalog::update_menu_file(file_system, console, source_name);
  program::check_interrupt();  // an interrupt that came at the very end is not a success
  if (report.style.script && !report.style.quiet) {
    console << source_name << ": " << totals.bytes_read << " bytes, compressed to "
            << totals.bytes_written << " bytes in " << names.output_name << "\n";
  }
}

}  // namespace

program::ExitStatus compress_file(files::FileSystem& file_system, program::Console& console,
                                  const std::string& source_name, int tab_width,
                                  const CompressStyle& style) {
  std::ostream nowhere(nullptr);
  program::Console silent(nowhere);
  ProgressBar bar(std::cerr, style.script && progress_bar_wanted(style.quiet));
  const Report report{
      .console = console, .progress = style.script ? silent : console, .style = style, .bar = bar};
  try {
    compress(file_system, report, source_name, tab_width);
  } catch (const Refused&) {
    return program::ExitStatus::failure;
  }
  return program::ExitStatus::success;
}

void compress_catalog(files::FileSystem& file_system, program::Console& console,
                      const std::string& source_name, int tab_width) {
  program::end_program(compress_file(file_system, console, source_name, tab_width, {}));
}

}  // namespace ventax::commands
