#include "commands/compress_command.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "catalog/catalog_names.h"
#include "catalog/encoder.h"
#include "catalog/menu_file.h"
#include "catalog/source_encoding.h"
#include "catalog/source_text.h"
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

// How the copy pass took the source's bytes (see catalog/source_encoding.h). A pass that
// followed the source as UTF-8 and then met a byte that is no UTF-8 must be run again taking
// bytes when a tab came after a character of several bytes on its line: only there do the
// two readings expand a tab differently.
enum class CopyEnd { bytes, utf8, again_as_bytes };

// Copies the source into `copy`, expanding tabs and enforcing the line limits; tab stops count
// characters. Ends the program on a limit or a read error; `copy` is then discarded by its
// destructor. Progress dots are printed only for lines past `quiet_lines` (the lines a first
// pass already showed).
CopyEnd expand_tabs(files::InputFile& source, files::OutputFile& copy,
                    const std::string& source_name, int tab_width,
                    const catalog::CatalogNames& names, bool may_be_utf8, int quiet_lines,
                    int& lines, program::Console& console) {
  const bool limit_items = !names.reserved && !names.order_form;
  // The column in characters, and while the source may still be UTF-8, in bytes as well.
  int column = 0;
  int byte_column = 0;
  int item_lines = 0;
  int progress = 0;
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
  // Moves a column on by `count` characters, from 1 to tab_width (tab_width is 1 or more).
  const auto advance = [tab_width](int& at, std::size_t count) {
    at = (at % tab_width + static_cast<int>(count) - 1) % tab_width + 1;
  };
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
        advance(column, run_end - k);
        advance(byte_column, run_end - k);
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
          advance(byte_column, 1);
          if (step.kind == catalog::Utf8Decoder::Kind::character) {
            // A byte-order mark opening the text takes no column.
            if (!(at_start && step.character == catalog::byte_order_mark)) advance(column, 1);
            wide_in_line = true;
            at_start = false;
          }
          output.push_back(c);
          continue;
        }
      }
      at_start = false;
      if (column == tab_width) column = 0;
      if (byte_column == tab_width) byte_column = 0;
      if (c == '~') item_lines = 0;
      if (c == '\t') {
        if (utf8 && wide_in_line && column != byte_column) tabs_differ = true;
        output.insert(output.end(), static_cast<std::size_t>(tab_width - column), ' ');
        column = byte_column = 0;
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
          if (lines > quiet_lines) console << '.';
          progress = 0;
        }
      }
      if (lines > catalog::catalog_line_limit && !names.manual) {
        copy.discard();
        fail(console, "\nFile too long.  Delete some items.\n");
      }
      output.push_back(c);
      ++column;
      ++byte_column;
      if (c == '\n') column = byte_column = 0, wide_in_line = false;
    }
    copy.write(output);
    console.flush();  // the dots show as the work goes on
  }
  if (source.error() != 0) fail(console, "\n" + read_failure(source_name, source.error()));
  if (utf8 && decoder.inside_character())
    return tabs_differ ? CopyEnd::again_as_bytes : CopyEnd::bytes;
  return utf8 && beyond_ascii ? CopyEnd::utf8 : CopyEnd::bytes;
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
  // A menu file that can't be read must stop the command before the source changes.
  catalog::check_menu_file(file_system, console, source_name);

  bool utf8 = false;  // the source is UTF-8: the catalog stores its code page 437 bytes
  {
    std::unique_ptr<files::InputFile> source =
        open_source(file_system, console, source_path, source_name);
    files::StartedFile copy = file_system.start_replacing(source_path);
    if (!copy.file)
      creation_failed(console, copy.fault, source_name, "Can't open temporary file.\n");
    console << "Checking file and expanding tabs.";
    int lines = 0;
    CopyEnd end =
        expand_tabs(*source, *copy.file, source_name, tab_width, names, true, 0, lines, console);
    if (end == CopyEnd::again_as_bytes) {
      copy.file->discard();
      copy = file_system.start_replacing(source_path);
      if (!copy.file)
        creation_failed(console, copy.fault, source_name, "Can't open temporary file.\n");
      if (!source->seek(0)) fail(console, "\n" + read_failure(source_name, source->error()));
      const int shown = lines;
      end = expand_tabs(*source, *copy.file, source_name, tab_width, names, false, shown, lines,
                        console);
    }
    utf8 = end == CopyEnd::utf8;
    console << "\n";
    if (!copy.file->commit()) {
      if (!copy.file->rename_failed())
        fail(console, write_failure(source_name, copy.file->error()));
      console << "Can't rename file.\n";
    }
  }

  std::unique_ptr<files::InputFile> source =
      open_source(file_system, console, source_path, source_name);
  std::optional<catalog::Utf8ToCp437Source> translated;
  if (utf8) translated.emplace(*source);
  files::ByteSource& text = translated ? static_cast<files::ByteSource&>(*translated) : *source;
  console << "Looking for security code.\n";
  std::vector<std::uint8_t> title = read_title_line(text);
  if (catalog::shift_password(title, catalog::ShiftDirection::apply))
    console << "Encrypting security code.\n";

  const std::string output_path =
      files::existing_name_ignore_case(names.output_name).value_or(names.output_name);
  files::StartedFile output = file_system.start_replacing(output_path);
  if (!output.file)
    creation_failed(console, output.fault, names.output_name, "??? " + source_name + "\n");
  ShiftedTitleSource input(std::move(title), text, console);
  console << "\nCompressing: .";
  const catalog::EncodeTotals totals =
      catalog::encode(input, *output.file, [&console](std::uint64_t) { console << '.'; });
  if (totals.bytes_read > 0) {
    console << "\nOriginal File: " << totals.bytes_read << " bytes\n"
            << "Compressed File: " << totals.bytes_written << " bytes\n";
  }
  if (translated && translated->replaced() > 0) {
    const std::uint64_t replaced = translated->replaced();
    console << replaced << (replaced == 1 ? " character" : " characters")
            << " without a code page 437 form stored as '?'.\n";
  }
  if (source->error() != 0) fail(console, read_failure(source_name, source->error()));
  if (!output.file->commit()) fail(console, write_failure(names.output_name, output.file->error()));

  catalog::update_menu_file(file_system, console, source_name, utf8);
  program::check_interrupt();  // an interrupt that came at the very end is not a success
  program::end_program(program::ExitStatus::success);
}

}  // namespace ventax::commands
