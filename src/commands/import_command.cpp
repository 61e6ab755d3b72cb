#include "commands/import_command.h"

#include <cstring>
#include <ostream>
#include <vector>

#include "commands/import_screens.h"
#include "delimited/catalog_writer.h"
#include "delimited/input_encoding.h"
#include "delimited/marks.h"
#include "delimited/record_reader.h"
#include "files/file_system.h"
#include "program/program_exit.h"
#include "screen/terminal.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

constexpr std::size_t typed_text_cells = 30;  // title and password

// A title or password given on the command line: UTF-8 with characters outside ASCII becomes
// code page 437 as the input does ('?' where the code page has no form); other bytes stay.
// Cut to the 30 cells of the entry field.
std::string typed_text(std::string_view text) {
  std::string translated;
  bool utf8 = true;
  bool outside_ascii = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
      translated += static_cast<char>(lead);
      ++at;
      continue;
    }
    outside_ascii = true;
    const std::size_t length = delimited::utf8_sequence_length(lead);
    std::optional<char32_t> character;
    if (length != 0 && at + length <= text.size()) {
      character = delimited::decode_utf8_sequence(
          reinterpret_cast<const std::uint8_t*>(text.data() + at), length);
    }
    if (!character) {
      utf8 = false;
      break;
    }
    translated += static_cast<char>(delimited::cp437_kept_byte(*character).value_or('?'));
    at += length;
  }
  std::string result = utf8 && outside_ascii ? translated : std::string(text);
  if (result.size() > typed_text_cells) result.resize(typed_text_cells);
  return result;
}

class Import {
 public:
  Import(const ImportContext& context, const std::string& file_name,
         const std::optional<HeadlessImport>& headless)
      : context_(context), file_name_(file_name), headless_(headless) {}

  [[noreturn]] void run();

 private:
  void open_files();
  std::string title_line();
  delimited::FieldMap marks(const delimited::FieldTable& sample);
  void write_items(const delimited::FieldMap& map);
  void commit();
  void read_or_end(delimited::FieldTable& table, delimited::ReadResult& result);
  [[noreturn]] void reader_failed(const delimited::ReadResult& result);
  [[noreturn]] void finish();
  bool interactive() const { return !headless_.has_value(); }

  const ImportContext& context_;
  const std::string& file_name_;
  const std::optional<HeadlessImport>& headless_;
  std::string output_name_;
  std::unique_ptr<files::InputFile> input_;
  std::unique_ptr<files::OutputFile> output_;
  delimited::InputEncoding encoding_;
  std::optional<delimited::RecordReader> reader_;
  screen::Window* main_window_ = nullptr;
  std::vector<std::string> headless_marks_;
};

void Import::run() {
  if (headless_) {
    std::optional<std::vector<std::string>> marks = delimited::split_marks_option(headless_->marks);
    if (!marks) {
      context_.errors << marks_hint << "\n";
      program::end_program(program::ExitStatus::failure);
    }
    headless_marks_ = std::move(*marks);
  }
  open_files();
  encoding_ = delimited::examine_input(*input_);
  if (input_->error() != 0) reader_failed({delimited::ReadStatus::input_failed, 0});
  reader_.emplace(*input_, encoding_);

  const std::string title = title_line();
  output_->write_text(title);

  delimited::FieldTable sample;
  delimited::ReadResult first = reader_->read(sample);
  if (first.status != delimited::ReadStatus::record && first.status != delimited::ReadStatus::end)
    reader_failed(first);
  if (first.status == delimited::ReadStatus::end) sample = delimited::FieldTable{};
  const delimited::FieldMap map = marks(sample);

  if (!reader_->rewind()) reader_failed({delimited::ReadStatus::input_failed, 0});
  write_items(map);
  commit();
  finish();
}

void Import::open_files() {
  output_name_ = file_name_;
  text::strip_extension(output_name_);
  output_name_ += ".txt";
  // The catalog text would take the input's place: the delimited data would be lost.
  if (files::same_file(file_name_, output_name_)) {
    context_.console << "Can't import " << file_name_ << " into itself: its catalog text is "
                     << output_name_ << ". Rename it (to a name ending in .csv, say) and import "
                     << "that.\n";
    program::end_program(program::ExitStatus::failure);
  }
  files::OpenedFile input = context_.file_system.open_for_reading(file_name_);
  if (!input.file) {
    context_.console << "Can't open " << file_name_ << ".\n";
    program::end_program(program::ExitStatus::failure);
  }
  input_ = std::move(input.file);
  files::StartedFile output = context_.file_system.start_replacing(output_name_);
  if (!output.file) {
    input_.reset();
    context_.console << "Can't open " << output_name_ << ".\n";
    program::end_program(program::ExitStatus::failure);
  }
  output_ = std::move(output.file);
}

std::string Import::title_line() {
  std::string line;
  if (headless_) {
    delimited::append_title_line(line, typed_text(headless_->title),
                                 typed_text(headless_->password));
    return line;
  }
  TitleAnswer answer;
  try {
    answer = ask_title(context_.display, context_.attr,
                       [this] { main_window_ = &context_.main_window(); });
  } catch (const screen::TerminalUnavailable& failure) {
    throw screen::TerminalUnavailable(
        std::string(failure.what()) +
        "; to import without one, give the marks: ventax -i FILE --marks=LIST");
  }
  delimited::append_title_line(line, answer.title, answer.password);
  return line;
}

delimited::FieldMap Import::marks(const delimited::FieldTable& sample) {
  if (headless_) {
    // The marks were checked before anything was opened; only codes are left.
    return delimited::parse_marks(headless_marks_, sample.last_field_index)
        .value_or(delimited::FieldMap{});
  }
  return map_fields(*main_window_, sample, context_.attr);
}

void Import::write_items(const delimited::FieldMap& map) {
  std::optional<ItemEcho> echo;
  if (interactive()) {
    main_window_->clear();
    echo.emplace(*main_window_);
  }
  PriceQuestion price_question;
  delimited::FieldTable record;
  std::string item;
  std::int64_t item_number = 0;
  for (;;) {
    if (echo) echo->next_row();
    delimited::ReadResult result = reader_->read(record);
    if (result.status == delimited::ReadStatus::end) break;
    if (result.status != delimited::ReadStatus::record) reader_failed(result);
    ++item_number;
    std::optional<float> typed_price;
    if (echo) {
      echo->show_heading(record, map);
      if (!map[delimited::price_entry] && price_question.ask_again) {
        typed_price = price_question.ask(context_.display, context_.attr, echo->row());
      }
      echo->show_price(record, map, typed_price);
    }
    item.clear();
    delimited::append_item(item, record, map, item_number, typed_price);
    output_->write_text(item);
  }
}

void Import::commit() {
  // Every record is written: the catalog text takes its place now, before the last pause.
  if (!output_->commit()) {
    const int error = output_->error();
    context_.console << "Can't write " << output_name_ << ": "
                     << (error != 0 ? std::strerror(error) : "unknown error") << "\n";
    program::end_program(program::ExitStatus::failure);
  }
  input_.reset();
}

void Import::reader_failed(const delimited::ReadResult& result) {
  // The message of the error exit, then where the record stands; the new text is dropped and
  // an earlier one stays.
  if (output_) output_->discard();
  context_.console << delimited::error_message(result.status);
  if (result.status == delimited::ReadStatus::input_failed) {
    const int error = input_->error();
    context_.console << "\nCan't read " << file_name_ << ": "
                     << (error != 0 ? std::strerror(error) : "it can't be read again") << ".\n";
  } else {
    context_.console << delimited::error_location(result.line, file_name_);
  }
  context_.console.flush();
  program::end_program(delimited::exit_status(result.status));
}

void Import::finish() {
  bool compress = false;
  if (interactive()) {
    ItemEcho(*main_window_).pause();
    compress = ask_compress(context_.display, context_.attr);
  } else {
    compress = headless_->compress;
  }
  if (encoding_.replaced > 0) {
    context_.console << encoding_.replaced
                     << (encoding_.replaced == 1 ? " character" : " characters") << " of "
                     << file_name_ << " had no code page 437 form and became '?'.\n";
  }
  if (compress) {
    if (main_window_ != nullptr) main_window_->close();
    context_.compress(output_name_);
  }
  if (interactive()) program::error_exit(program::ExitStatus::success);
  program::end_program(program::ExitStatus::success);
}

}  // namespace

void run_import(const ImportContext& context, const std::string& file_name,
                const std::optional<HeadlessImport>& headless) {
  Import(context, file_name, headless).run();
}

}  // namespace ventax::commands
