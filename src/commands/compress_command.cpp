#include "commands/compress_command.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include <iostream>

#include "catalog/catalog_names.h"
#include "catalog/encoder.h"
#include "catalog/menu_file.h"
#include "catalog/source_encoding.h"
#include "catalog/source_text.h"
#include "commands/progress_bar.h"
#include "files/directory_lock.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/quote.h"

namespace ventax::commands {

namespace {

constexpr std::size_t chunk_size = 1 << 16;

// Where the compression of one file reports.
struct Report {
  program::Console& console;   // failures and the lines that always show
  program::Console& progress;  // -c's progress lines and dots: the console, or nowhere
  const CompressStyle& style;
  ProgressBar& bar;
  const std::string& source_name;
};

// Ends the compression of one file after its message; compress_file turns it into the file's
// failure status.
struct Refused {
  bool error_exit = false;  // -c ends through the error exit, as the original did here
};

[[noreturn]] void fail(const Report& report, std::string message, bool error_exit = false) {
  // Without progress dots before it, a message needs no line end to start on a line of its own.
  // A message of the long form ends its own line and, among several files, says which one it
  // is about.
  if (report.style.script) {
    message.erase(0, message.find_first_not_of('\n'));
    if (!message.empty() && !message.ends_with('\n')) message += '\n';
    if (!message.empty() && message.find(report.source_name) == std::string::npos) {
      message = report.source_name + ": " + message;
    }
  }
  report.bar.wipe();
  report.console << message;
  throw Refused{error_exit};
}

std::string write_failure(const std::string& name, int error) {
  return files::cant_write(name, error) + "\n";
}

std::string read_failure(const std::string& name, const files::FileFault& fault) {
  return files::cant_read(name, fault) + "\n";
}

// A refusal of the file itself (a planted link, no ordinary file) is told as such; other
// failures to create the new version keep the command's old message.
[[noreturn]] void creation_failed(const Report& report, const files::FileFault& fault,
                                  const std::string& name, const std::string& message) {
  if (fault.foreign_link || fault.not_regular) {
    fail(report, files::cant_write(name, fault) + "\n");
  }
  fail(report, message);
}

std::string read_failure(const std::string& name, int error) {
  return files::cant_read(name, error) + "\n";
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

// How the copy pass took the source's bytes (see catalog/source_encoding.h). A pass that
// followed the source as UTF-8 and then met a byte that is no UTF-8 must be run again taking
// bytes when a tab came after a character of several bytes on its line: only there do the
// two readings expand a tab differently.
enum class CopyEnd { bytes, utf8, again_as_bytes };

// Copies the source into `copy`, expanding tabs and enforcing the line limits; tab stops count
// characters. Ends the compression on a limit or a read error; `copy` is then discarded by its
// destructor. Progress dots are printed only for lines past `quiet_lines` (the lines a first
// pass already showed). `tab_seen` is set when a tab was expanded: only then does the copy
// differ from the source.
CopyEnd copy_expanding_tabs(files::InputFile& source, files::OutputFile& copy,
                            const std::string& source_name, int tab_width,
                            const catalog::CatalogNames& names, bool may_be_utf8, int quiet_lines,
                            int& lines, bool& tab_seen, const Report& report) {
  const bool limit_items = !names.reserved && !names.order_form;
  // Characters of the line so far, tabs expanded; while the source may still be UTF-8, the
  // same count taking each byte as a character.
  std::size_t column = 0;
  std::size_t byte_column = 0;
  int item_lines = 0;
  int progress = 0;
  std::uint64_t bytes_read = 0;
  lines = 0;
  bool utf8 = may_be_utf8;
  bool beyond_ascii = false;
  bool at_start = true;       // no character of the source read yet
  bool wide_in_line = false;  // a character of several bytes on this line so far
  bool tabs_differ = false;   // a tab expanded differently from how the bytes would expand it
  catalog::Utf8Decoder decoder;
  std::vector<std::uint8_t> input(chunk_size);
  std::vector<std::uint8_t> output;
  output.reserve(chunk_size * 2);
  // Bytes that need more than a copy: only they can change the counts or the limits, and
  // while the source may be UTF-8, the bytes beyond ASCII.
  static constexpr auto care_table = [](bool beyond_ascii_too) {
    std::array<bool, 256> table{};
    table['\t'] = table['\n'] = table['~'] = true;
    for (int c = 0x80; c < 0x100 && beyond_ascii_too; ++c) table[c] = true;
    return table;
  };
  static constexpr auto care_for_bytes = care_table(false);
  static constexpr auto care_for_utf8 = care_table(true);
  while (std::size_t count = source.read(input)) {
    output.clear();
    for (std::size_t k = 0; k < count; ++k) {
      const std::array<bool, 256>& needs_care = utf8 ? care_for_utf8 : care_for_bytes;
      // A run of other bytes is copied whole and only moves the column.
      std::size_t run_end = k;
      if (!decoder.inside_character()) {
        while (run_end < count && !needs_care[input[run_end]]) ++run_end;
      }
      if (run_end > k) {
        output.insert(output.end(), input.begin() + static_cast<std::ptrdiff_t>(k),
                      input.begin() + static_cast<std::ptrdiff_t>(run_end));
        column += run_end - k;
        byte_column += run_end - k;
        at_start = false;
        k = run_end;
        if (k == count) break;
      }
      std::uint8_t c = input[k];
      if (utf8 && (c >= 0x80 || decoder.inside_character())) {
        const catalog::Utf8Decoder::Step step = decoder.feed(c);
        beyond_ascii = true;
        if (step.kind == catalog::Utf8Decoder::Kind::invalid) {
          // No UTF-8 after all: from here on the column counts bytes, and this byte is
          // handled as the bytes reading handles it.
          if (tabs_differ) return CopyEnd::again_as_bytes;
          utf8 = false;
          column = byte_column;
        } else {
          ++byte_column;
          if (step.kind == catalog::Utf8Decoder::Kind::character) {
            // A byte-order mark opening the text takes no column.
            if (!(at_start && step.character == catalog::byte_order_mark)) ++column;
            wide_in_line = true;
            at_start = false;
          }
          output.push_back(c);
          continue;
        }
      }
      at_start = false;
      if (c == '~') item_lines = 0;
      if (c == '\t') {
        tab_seen = true;
        const std::size_t blanks = catalog::tab_blanks(column, tab_width);
        const std::size_t byte_blanks = catalog::tab_blanks(byte_column, tab_width);
        if (utf8 && wide_in_line && blanks != byte_blanks) tabs_differ = true;
        output.insert(output.end(), blanks, ' ');
        column += blanks;
        byte_column += byte_blanks;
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
          if (lines > quiet_lines) report.progress << '.';
          progress = 0;
        }
      }
      if (lines > catalog::catalog_line_limit && !names.manual) {
        copy.discard();
        fail(report, "\nFile too long.  Delete some items.\n");
      }
      output.push_back(c);
      ++column;
      ++byte_column;
      if (c == '\n') column = byte_column = 0, wide_in_line = false;
    }
    copy.write(output);
    report.progress.flush();  // the dots show as the work goes on
    bytes_read += count;
    report.bar.update(bytes_read);
  }
  if (source.error() != 0) fail(report, "\n" + read_failure(source_name, source.error()));
  if (utf8 && decoder.inside_character())
    return tabs_differ ? CopyEnd::again_as_bytes : CopyEnd::bytes;
  return utf8 && beyond_ascii ? CopyEnd::utf8 : CopyEnd::bytes;
}

// Tells what a menu file update came to; a failure ends the compression of this file.
void report_menu_update(const Report& report, const catalog::MenuUpdate& update,
                        const std::string& source_name) {
  for (const catalog::MenuEntry& entry : update.removed) {
    report.console << "Removing \"" << text::escaped(entry.title)
                   << "\" From The Menu:\n Catalog File \"" << text::escaped(entry.file_name)
                   << "\" Not Found\n";
  }
  switch (update.outcome) {
    case catalog::MenuOutcome::done: return;
    case catalog::MenuOutcome::source_unreadable: fail(report, "\nCan't open " + source_name, true);
    case catalog::MenuOutcome::menu_unreadable:
      fail(report, files::cant_read(update.menu_name, update.fault) + "\n");
    case catalog::MenuOutcome::too_many_entries:
      fail(report,
           "Too many categories.  Maximum = " + std::to_string(catalog::menu_capacity) + "\n");
    case catalog::MenuOutcome::menu_unwritable: {
      std::string message = "\nCan't open " + update.menu_name;
      if (update.fault.foreign_link || update.fault.not_regular) {
        message += ": " + update.fault.reason();
      }
      fail(report, message, true);
    }
    case catalog::MenuOutcome::stopped: break;
  }
  program::check_interrupt();
  program::end_program(program::ExitStatus::failure);  // stopped only for a signal
}

// Enters the new compressed catalog in its menu file, holding the directory's lock from the
// read of the menu file to the rename of its new version: a second run waits.
void enter_in_menu(files::FileSystem& file_system, const Report& report,
                   const std::string& source_name, const catalog::CatalogNames& names,
                   bool utf8_source) {
  if (names.reserved) return;
  files::DirectoryLock lock;
  if (!lock.acquire_for(catalog::menu_file_name(names), report.console)) fail(report, "");
  report_menu_update(
      report,
      catalog::update_menu_file(
          file_system, source_name, [] { return program::pending_signal() != 0; }, utf8_source),
      source_name);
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
std::vector<std::uint8_t> read_title_line(files::ByteSource& source) {
  std::vector<std::uint8_t> title;
  std::uint8_t byte;
  while (title.size() < catalog::shifted_title_bytes && source.read(std::span(&byte, 1)) == 1) {
    title.push_back(byte);
    if (byte == '\n') break;
  }
  return title;
}

// The size of the open source for the progress bar (0 when it can't be told; the bar then
// shows 100%).
std::uint64_t size_for_bar(const files::InputFile& source) { return source.size().value_or(0); }

// Compresses one file, ending with Refused after the message of a failure.
void compress(files::FileSystem& file_system, const Report& report, const std::string& source_name,
              int tab_width) {
  program::Console& console = report.console;
  if (auto reason = catalog::reason_not_to_compress(source_name)) {
    fail(report, "Can't compress " + source_name + ": " + *reason + "\n");
  }
  const catalog::CatalogNames names = catalog::catalog_names(source_name);
  // A name with a line break would write its menu entry across two lines.
  if (!names.reserved && names.output_name.find_first_of("\r\n") != std::string::npos) {
    fail(report, "Can't enter a file name with a line break in a menu file\n");
  }
  const std::string source_path =
      files::existing_name_ignore_case(file_system, source_name).value_or(source_name);
  // Another run's menu update, or a menu file that can't be read, must stop the command before
  // the source changes: the lock is held from here to the menu file's new version.
  files::DirectoryLock menu_lock;
  if (!names.reserved && !menu_lock.acquire_for(catalog::menu_file_name(names), report.console)) {
    fail(report, "");
  }
  report_menu_update(report, catalog::check_menu_file(file_system, source_name), source_name);

  bool utf8 = false;  // the source is UTF-8: the catalog stores its code page 437 bytes
  {
    std::unique_ptr<files::InputFile> source =
        open_source(file_system, report, source_path, source_name);
    files::StartedFile copy = file_system.start_replacing(source_path);
    if (!copy.file)
      creation_failed(report, copy.fault, source_name, "Can't open temporary file.\n");
    report.progress << "Checking file and expanding tabs.";
    const std::uint64_t source_size = size_for_bar(*source);
    report.bar.start(source_name + ": checking", source_size);
    int lines = 0;
    bool tab_seen = false;
    CopyEnd end = copy_expanding_tabs(*source, *copy.file, source_name, tab_width, names, true, 0,
                                      lines, tab_seen, report);
    if (end == CopyEnd::again_as_bytes) {
      copy.file->discard();
      copy = file_system.start_replacing(source_path);
      if (!copy.file)
        creation_failed(report, copy.fault, source_name, "Can't open temporary file.\n");
      if (!source->seek(0)) fail(report, "\n" + read_failure(source_name, source->error()));
      const int shown = lines;
      report.bar.start(source_name + ": checking", source_size);
      tab_seen = false;
      end = copy_expanding_tabs(*source, *copy.file, source_name, tab_width, names, false, shown,
                                lines, tab_seen, report);
    }
    utf8 = end == CopyEnd::utf8;
    report.progress << "\n";
    // A text without tabs is left as it is: replacing it with the same bytes could only cost it
    // its owner (another user's text in a shared directory) or its other names.
    if (!tab_seen) {
      copy.file->discard();
    } else if (!copy.file->commit()) {
      if (!copy.file->rename_failed()) fail(report, write_failure(source_name, copy.file->error()));
      console << "Can't rename file.\n";
    }
  }

  std::unique_ptr<files::InputFile> source =
      open_source(file_system, report, source_path, source_name);
  std::optional<catalog::Utf8ToCp437Source> translated;
  if (utf8) translated.emplace(*source);
  files::ByteSource& text = translated ? static_cast<files::ByteSource&>(*translated) : *source;
  report.progress << "Looking for security code.\n";
  std::vector<std::uint8_t> title = read_title_line(text);
  if (catalog::shift_password(title, catalog::ShiftDirection::apply))
    report.progress << "Encrypting security code.\n";

  const std::string output_path =
      files::existing_name_ignore_case(file_system, names.output_name).value_or(names.output_name);
  files::StartedFile output = file_system.start_replacing(output_path);
  if (!output.file)
    creation_failed(report, output.fault, names.output_name, "??? " + source_name + "\n");
  ShiftedTitleSource input(std::move(title), text, report.progress);
  report.progress << "\nCompressing: .";
  report.bar.start(source_name + ": compressing", size_for_bar(*source));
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
  // What became '?' is told even in quiet runs: a loss is never silent.
  if (translated && translated->replaced() > 0) {
    const std::uint64_t replaced = translated->replaced();
    console << replaced << (replaced == 1 ? " character" : " characters")
            << " without a code page 437 form stored as '?'.\n";
  }
  if (source->error() != 0) fail(report, read_failure(source_name, source->error()));
  if (!output.file->commit()) fail(report, write_failure(names.output_name, output.file->error()));

  enter_in_menu(file_system, report, source_name, names, utf8);
  program::check_interrupt();  // an interrupt that came at the very end is not a success
  if (report.style.script && !report.style.quiet) {
    console << source_name << ": " << totals.bytes_read << " bytes, compressed to "
            << totals.bytes_written << " bytes in " << names.output_name << "\n";
  }
}

// Compresses one file; the refusal that ended it, if any.
std::optional<Refused> compress_one(files::FileSystem& file_system, program::Console& console,
                                    const std::string& source_name, int tab_width,
                                    const CompressStyle& style) {
  std::ostream nowhere(nullptr);
  program::Console silent(nowhere);
  ProgressBar bar(std::cerr, style.script && progress_bar_wanted(style.quiet));
  const Report report{.console = console,
                      .progress = style.script ? silent : console,
                      .style = style,
                      .bar = bar,
                      .source_name = source_name};
  try {
    compress(file_system, report, source_name, tab_width);
  } catch (const Refused& refused) {
    return refused;
  }
  return std::nullopt;
}

}  // namespace

program::ExitStatus compress_file(files::FileSystem& file_system, program::Console& console,
                                  const std::string& source_name, int tab_width,
                                  const CompressStyle& style) {
  return compress_one(file_system, console, source_name, tab_width, style)
             ? program::ExitStatus::failure
             : program::ExitStatus::success;
}

void compress_catalog(files::FileSystem& file_system, program::Console& console,
                      const std::string& source_name, int tab_width) {
  const std::optional<Refused> refused =
      compress_one(file_system, console, source_name, tab_width, {});
  if (!refused) program::end_program(program::ExitStatus::success);
  if (refused->error_exit) program::error_exit(program::ExitStatus::failure);
  program::end_program(program::ExitStatus::failure);
}

}  // namespace ventax::commands
