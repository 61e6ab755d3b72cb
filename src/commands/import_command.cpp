#include "commands/import_command.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "catalog/catalog_writer.h"
#include "catalog/source_text.h"
#include "commands/failure_voice.h"
#include "commands/import_report.h"
#include "commands/import_screens.h"
#include "commands/progress_bar.h"
#include "delimited/delimiter_guess.h"
#include "delimited/input_encoding.h"
#include "delimited/item_mapping.h"
#include "delimited/json_lines_reader.h"
#include "delimited/marks.h"
#include "delimited/read_losses.h"
#include "delimited/record_reader.h"
#include "delimited/standard_form_signs.h"
#include "delimited/standard_reader.h"
#include "files/file_system.h"
#include "files/find_file.h"
#include "program/program_exit.h"
#include "screen/terminal.h"
#include "text/cp437.h"
#include "text/stored_text.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::commands {

namespace {

constexpr std::size_t typed_text_cells = 30;  // a title's entry field

// A title or password given on the command line: UTF-8 with characters outside ASCII becomes
// code page 437 as the input does (composed; a look-alike or '?' where the code page has no
// form, each told in `replaced`); other bytes stay.
std::string typed_text(std::string_view typed, std::vector<std::string>* replaced = nullptr,
                       std::string_view option = {}) {
  if (!text::is_utf8(typed)) return std::string(typed);
  std::vector<text::Replacement> replacements;
  std::string stored = text::stored_text(typed, &replacements);
  for (const text::Replacement& replacement : replacements) {
    if (replaced == nullptr) break;
    replaced->push_back(std::string(option) + ": character " + std::to_string(replacement.column) +
                        ": " + text::replacement_message(replacement));
  }
  return stored;
}

// Why a headless title or password can't be stored, or nothing. Nothing is cut: a longer title
// would lose words, and a longer password could never be given to export.
std::optional<std::string> headless_refusal(const HeadlessImport& answers) {
  std::string title = typed_text(answers.title);
  std::string password = typed_text(answers.password);
  text::trim_blanks(title, text::trim_both);
  text::trim_blanks(password, text::trim_both);
  if (title.find('|') != std::string::npos) {
    return "A title can't hold '|': it would start the password.";
  }
  if (title.size() > typed_text_cells) return "A title holds at most 30 characters.";
  if (password.size() > catalog::typed_password_limit) {
    return "A password holds at most 20 characters.";
  }
  return std::nullopt;
}

// The two readers as the command uses them.
class Records {
 public:
  virtual ~Records() = default;
  virtual delimited::ReadResult read(delimited::FieldTable& table) = 0;
  virtual bool rewind() = 0;
  virtual delimited::DecodingSource& source() = 0;
};

template <typename Reader>
class RecordsOf final : public Records {
 public:
  template <typename... Args>
  explicit RecordsOf(Args&&... args) : reader_(std::forward<Args>(args)...) {}
  delimited::ReadResult read(delimited::FieldTable& table) override { return reader_.read(table); }
  bool rewind() override { return reader_.rewind(); }
  delimited::DecodingSource& source() override { return reader_.source(); }

 private:
  Reader reader_;
};

// JSON Lines as the import reads records: the header first, then an item per record in the
// standard field order. A refusal ends reading as a failed input, its reason kept. The decoding
// source is a stand-in over no bytes (JSON is UTF-8 and is decoded by its reader).
class JsonRecords final : public Records {
 public:
  // Members the reader skips are told through `losses`.
  JsonRecords(files::InputFile& input, delimited::ReadLosses& losses)
      : input_(input),
        reader_(std::in_place, input),
        stand_in_(no_input_, {}, 16),
        losses_(losses) {}

  delimited::ReadResult header(delimited::JsonHeader& header) {
    delimited::JsonRead read = reader_->read_header(header);
    if (read.status == delimited::JsonStatus::end) {
      empty_ = true;
      read = {delimited::JsonStatus::refused, 1, "no header line: the file is empty"};
    }
    if (read.status == delimited::JsonStatus::read) {
      note(read.line, header.unknown_members, header.replaced);
      absent_ = header.absent;
    }
    return result_of(read);
  }
  delimited::ReadResult read(delimited::FieldTable& table) override {
    delimited::JsonItem item;
    const delimited::JsonRead read = reader_->read_item(item);
    if (read.status == delimited::JsonStatus::read) {
      delimited::fill_fields(item, table);
      note(read.line, item.unknown_members, item.replaced);
    }
    return result_of(read);
  }
  // "FILE:LINE:COLUMN: ..." for the first characters that did not become their own byte.
  std::vector<std::string> fault_lines(const std::string& file_name) const {
    std::vector<std::string> lines;
    for (const std::string& place : replaced_) lines.push_back(file_name + ":" + place);
    if (replaced_count_ > replaced_.size()) {
      const std::uint64_t more = replaced_count_ - replaced_.size();
      lines.push_back(file_name + ": " + std::to_string(more) +
                      (more == 1 ? " more such place" : " more such places"));
    }
    return lines;
  }
  bool rewind() override {
    if (!input_.seek(0).ok()) return false;
    reader_.emplace(input_);
    replaced_.clear();
    replaced_count_ = 0;
    losses_.clear();
    delimited::JsonHeader ignored;
    return header(ignored).status == delimited::ReadStatus::record;
  }
  delimited::DecodingSource& source() override { return stand_in_; }
  const std::string& refusal() const { return refusal_; }
  // The header was not there: the input holds nothing.
  bool empty() const { return empty_; }

 private:
  class NoInput final : public files::InputFile {
   public:
    std::size_t read(std::span<std::uint8_t>) override { return 0; }
    files::Status seek(std::uint64_t) override { return {}; }
    files::Status status() const override { return {}; }
  };

  void note(std::uint64_t line, const std::vector<std::string>& unknown,
            const std::vector<delimited::JsonReplaced>& replaced) {
    for (const std::string& name : unknown)
      losses_.note({delimited::ReadLoss::unknown_member, line, 0, 0, name});
    for (const delimited::JsonReplaced& place : replaced) {
      ++replaced_count_;
      if (replaced_.size() < delimited::DecodingSource::faults_kept) {
        replaced_.push_back(std::to_string(line) + ":" + std::to_string(place.column) + ": " +
                            text::replacement_message(place.replacement));
      }
    }
  }

  delimited::ReadResult result_of(const delimited::JsonRead& read) {
    switch (read.status) {
      case delimited::JsonStatus::read: return {delimited::ReadStatus::record, read.line};
      case delimited::JsonStatus::end: return {delimited::ReadStatus::end, read.line};
      case delimited::JsonStatus::refused: refusal_ = read.reason; break;
      case delimited::JsonStatus::input_failed: break;
    }
    return {delimited::ReadStatus::input_failed, read.line};
  }

  files::InputFile& input_;
  std::optional<delimited::JsonLinesReader> reader_;
  NoInput no_input_;
  delimited::DecodingSource stand_in_;
  std::string refusal_;
  bool empty_ = false;
  bool absent_ = false;  // the file has no header line
  delimited::ReadLosses& losses_;
  std::vector<std::string> replaced_;
  std::uint64_t replaced_count_ = 0;
};

// Whether two records hold the same fields.
bool same_fields(const delimited::FieldTable& a, const delimited::FieldTable& b) {
  return a.field_count == b.field_count && a.last_field_index == b.last_field_index &&
         a.fields == b.fields;
}

class Import {
 public:
  Import(const ImportContext& context, const std::string& file_name,
         const std::optional<HeadlessImport>& headless, const ImportOptions& options)
      : context_(context),
        file_name_(file_name),
        headless_(headless),
        options_(options),
        report_(file_name) {}

  [[noreturn]] void run();

 private:
  void open_files();
  delimited::StandardFormSigns standard_form_signs();
  std::string read_head();
  void start_output();
  std::string title_line();
  void read_sample();
  void take_marks_from_header();
  void map_fields();
  bool write_items();
  void write_item(const delimited::FieldTable& record, const delimited::ReadResult& result,
                  std::int64_t item_number, std::optional<float> typed_price, std::string& item);
  void note_structure(const delimited::FieldTable& record, std::uint64_t line);
  void refuse_on_report();
  void tell_losses();
  std::vector<std::string> loss_lines() const;
  void commit();
  void read_or_fail(delimited::FieldTable& table, delimited::ReadResult& result);
  [[noreturn]] void reader_failed(const delimited::ReadResult& result);
  [[noreturn]] void refuse(const std::vector<std::string>& lines);
  [[noreturn]] void finish();
  [[noreturn]] void no_records();
  bool interactive() const { return context_.face.windows() && !headless_.has_value(); }
  void tell(const std::string& line);

  const ImportContext& context_;
  const std::string& file_name_;
  std::optional<HeadlessImport> headless_;
  std::string header_problem_;  // why the header row gave no marks
  int last_marked_field_ = 0;
  ImportOptions options_;  // the menu's import may turn to the standard reader
  std::string output_name_;
  std::string title_;
  std::unique_ptr<files::InputFile> input_;
  std::unique_ptr<files::OutputFile> output_;
  std::unique_ptr<Records> reader_;
  JsonRecords* json_ = nullptr;
  std::string json_title_;  // the JSON header's title, code page 437
  std::optional<ProgressBar> bar_;
  screen::Window* main_window_ = nullptr;
  std::vector<std::string> headless_marks_;
  delimited::FieldTable sample_;
  std::optional<delimited::FieldTable> names_;
  delimited::FieldMap map_{};
  std::array<bool, delimited::field_map_size> placed_{};
  ImportReport report_;
  delimited::ReadLosses read_losses_;      // what reading changed in the records' structure
  std::size_t marked_fields_ = 0;          // the fields headless marks or the header row name
  std::vector<std::string> input_faults_;  // what the encoding could not take as it stands
  std::int64_t items_ = 0;                 // the items written
};

void Import::run() {
  if (headless_ && options_.json) {
    // Every field has its place: N, D, P, then the 12 description lines.
    headless_marks_ = {"N", "D", "P", "1", "2",  "3",  "4", "5",
                       "6", "7", "8", "9", "10", "11", "12"};
  } else if (headless_ && headless_->marks) {
    if (std::optional<std::string> problem = delimited::marks_option_problem(*headless_->marks)) {
      context_.errors << *problem << "\n";
      program::end_program(program::ExitStatus::failure);
    }
    headless_marks_ = *delimited::split_marks_option(*headless_->marks);
    last_marked_field_ = static_cast<int>(std::ranges::count(*headless_->marks, ','));
    marked_fields_ = static_cast<std::size_t>(last_marked_field_) + 1;
    read_losses_.set_marked_fields(marked_fields_, false);
  }
  if (headless_) {
    if (std::optional<std::string> refusal = headless_refusal(*headless_)) {
      context_.errors << *refusal << "\n";
      program::end_program(program::ExitStatus::failure);
    }
    // What the title and password can't hold as typed is told now, and refused with --strict.
    std::vector<std::string> replaced;
    typed_text(headless_->title, &replaced, "--title");
    typed_text(headless_->password, &replaced, "--password");
    for (const std::string& line : replaced) context_.errors << line << "\n";
    if (!replaced.empty() && options_.strict) {
      context_.errors << "Nothing was written (--strict).\n";
      program::end_program(program::ExitStatus::failure);
    }
  }
  open_files();
  if (context_.face.is_script() && input_->size() == 0) no_records();
  const delimited::StandardFormSigns signs = standard_form_signs();
  // Without marks, the header row may give them; the first records are read before the title
  // window only then. JSON Lines give the title in their header.
  const bool marks_from_header = headless_ && !headless_->marks && !options_.json;
  const bool title_after_reading = marks_from_header || options_.json;
  if (!title_after_reading) {
    title_ = title_line();
    if (signs.any() && ask_standard_form(context_.display, context_.attr, signs.described())) {
      options_.csv = true;
      options_.header = signs.header_row;
    }
  }
  // Spreadsheets that do not write UTF-8 mostly write Windows-1252; the classic form is code
  // page 437 as the catalog texts are.
  const delimited::InputEncoding encoding = delimited::start_input(
      *input_, options_.encoding,
      options_.csv ? delimited::Charset::windows1252 : delimited::Charset::cp437);
  if (!input_->status().ok()) reader_failed({delimited::ReadStatus::input_failed, 0});
  if (options_.json) {
    auto json = std::make_unique<JsonRecords>(*input_, read_losses_);
    delimited::JsonHeader header;
    if (!input_->seek(0).ok()) reader_failed({delimited::ReadStatus::input_failed, 0});
    json_ = json.get();
    reader_ = std::move(json);
    if (const delimited::ReadResult read = json_->header(header);
        read.status != delimited::ReadStatus::record) {
      if (context_.face.is_script() && json_->empty()) no_records();
      reader_failed(read);
    }
    json_title_ = header.title;
  } else if (options_.csv) {
    if (!options_.delimiter_given) {
      options_.delimiter = delimited::find_delimiter(read_head());
      if (!input_->seek(0).ok()) reader_failed({delimited::ReadStatus::input_failed, 0});
    }
    reader_ = std::make_unique<RecordsOf<delimited::StandardReader>>(*input_, encoding,
                                                                     options_.delimiter);
  } else {
    reader_ = std::make_unique<RecordsOf<delimited::RecordReader>>(*input_, encoding);
  }

  if (marks_from_header) take_marks_from_header();
  if (title_after_reading) title_ = title_line();
  output_->write_text(title_);
  if (!marks_from_header) read_sample();
  map_fields();
  // The input is read once; only one that turns out to mix UTF-8 with other bytes is read
  // again, in the fallback charset from its start.
  while (!write_items()) {
    report_.clear();
    read_losses_.clear();
    output_->discard();
    start_output();
    output_->write_text(title_);
  }
  input_faults_ = reader_->source().fault_lines(file_name_);
  if (json_ != nullptr) input_faults_ = json_->fault_lines(file_name_);
  refuse_on_report();
  if (context_.face.is_script() && items_ == 0) no_records();
  commit();
  // The last page of the echo stays until a key, as every page does; the report comes after.
  if (interactive()) ItemEcho(*main_window_).pause();
  tell_losses();
  finish();
}

void Import::open_files() {
  // The long form says first what keeps the input from being read, in the one voice.
  files::OpenedFile input;
  if (context_.face.is_script()) {
    input = context_.file_system.open_for_reading(file_name_);
    if (!input.file) {
      context_.errors << fault_line(file_name_, input.status);
      program::end_program(failure_status(failure_of(input.status)));
    }
    if (names_compressed_catalog(file_name_)) {
      context_.errors << failure_line(Failure::compressed_catalog, file_name_);
      program::end_program(failure_status(Failure::compressed_catalog));
    }
  }
  output_name_ = file_name_;
  text::strip_extension(output_name_);
  output_name_ += ".txt";
  // --import replaces an existing text of the name in any case, under its own spelling.
  std::optional<std::string> existing;
  if (context_.face.is_script()) {
    existing = files::existing_name_ignore_case(context_.file_system, output_name_);
  }
  // The catalog text would take the input's place: the delimited data would be lost.
  if (context_.file_system.same_name(file_name_, output_name_) ||
      (existing && context_.file_system.same_name(file_name_, *existing))) {
    context_.console << "Can't import " << file_name_ << " into itself: its catalog text is "
                     << output_name_ << ". Rename it (to a name ending in .csv, say) and import "
                     << "that.\n";
    program::end_program(program::ExitStatus::failure);
  }
  if (!input.file) input = context_.file_system.open_for_reading(file_name_);
  if (!input.file) {
    context_.console << "Can't open " << file_name_ << ".\n";
    program::end_program(program::ExitStatus::failure);
  }
  input_ = std::move(input.file);
  if (existing) {
    if (!options_.force) {
      context_.errors << output_name_ << " exists; add --force to replace it\n";
      program::end_program(program::ExitStatus::failure);
    }
    output_name_ = *existing;
  }
  start_output();
}

// The signs of standard CSV in the input's first bytes, when the menu's import may offer it;
// the input is back at its start afterwards.
delimited::StandardFormSigns Import::standard_form_signs() {
  if (!context_.offer_standard_form || options_.csv || !interactive()) return {};
  const std::string head = read_head();
  if (!input_->seek(0).ok()) reader_failed({delimited::ReadStatus::input_failed, 0});
  return delimited::standard_form_signs(head);
}

// The input's first bytes, from where it stands.
std::string Import::read_head() {
  std::array<std::uint8_t, 4096> head{};
  std::size_t length = 0;
  while (length < head.size()) {
    const std::size_t got = input_->read(std::span(head).subspan(length));
    if (got == 0) break;
    length += got;
  }
  return std::string(reinterpret_cast<const char*>(head.data()), length);
}

void Import::start_output() {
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
    const bool json_title = options_.json && headless_->title.empty();
    catalog::append_title_line(line, json_title ? json_title_ : typed_text(headless_->title),
                               typed_text(headless_->password));
    return line;
  }
  TitleAnswer answer;
  try {
    answer = ask_title(context_.display, context_.attr,
                       [this] { main_window_ = &context_.main_window(); });
  } catch (const screen::TerminalUnavailable& failure) {
    if (!header_problem_.empty()) {
      throw screen::TerminalUnavailable(std::string(failure.what()) + "; " + file_name_ +
                                        " gives no marks (" + header_problem_ +
                                        "), so give them: ventax -i FILE --marks=LIST");
    }
    throw screen::TerminalUnavailable(
        std::string(failure.what()) +
        "; to import without one, give the marks: ventax -i FILE --marks=LIST");
  }
  catalog::append_title_line(line, answer.title, answer.password);
  return line;
}

// The first record (after the header row, with --header); an empty file shows one empty field.
void Import::read_sample() {
  for (;;) {
    delimited::ReadResult first;
    if (options_.csv && options_.header) {
      names_.emplace();
      read_or_fail(*names_, first);
      if (first.status == delimited::ReadStatus::end) names_.emplace();
    }
    read_or_fail(sample_, first);
    if (first.status == delimited::ReadStatus::end) sample_ = delimited::FieldTable{};
    if (!reader_->source().needs_restart()) return;
    if (!reader_->rewind()) reader_failed({delimited::ReadStatus::input_failed, 0});
  }
}

// With --header and no --marks: the names of the header row give the marks when they are those
// the standard export writes; otherwise the import goes on with its screens.
void Import::take_marks_from_header() {
  read_sample();
  delimited::HeaderMarks header;
  if (names_) {
    header = delimited::marks_from_header(*names_);
  } else {
    header.problem = "it is read without a header row";
  }
  if (header.marks.empty()) {
    header_problem_ = header.problem;
    headless_.reset();
    return;
  }
  headless_marks_ = std::move(header.marks);
  last_marked_field_ = names_->last_field_index;
  marked_fields_ = static_cast<std::size_t>(last_marked_field_) + 1;
  read_losses_.set_marked_fields(marked_fields_, true);
}

void Import::map_fields() {
  std::vector<std::string> marks;
  int last_field = sample_.last_field_index;
  if (headless_) {
    // The standard form has records of any length: a field the first record lacks still
    // takes the mark the list gives it.
    if (options_.csv) last_field = std::max(last_field, last_marked_field_);
    // The marks were checked before anything was opened; only codes are left.
    if (options_.json) last_field = delimited::FieldTable::slot_count - 1;
    map_ = delimited::parse_marks(headless_marks_, last_field).value_or(delimited::FieldMap{});
    marks = headless_marks_;
  } else {
    MappedFields mapped =
        commands::map_fields(*main_window_, sample_, names_ ? &*names_ : nullptr, context_.attr);
    map_ = mapped.map;
    marks = std::move(mapped.marks);
  }
  placed_ = delimited::placed_fields(marks, last_field, map_);
}

// Writes an item per record from the first; false when the input must be read again.
bool Import::write_items() {
  if (!reader_->rewind()) reader_failed({delimited::ReadStatus::input_failed, 0});
  std::optional<ItemEcho> echo;
  if (interactive()) {
    main_window_->clear();
    echo.emplace(*main_window_);
  }
  PriceQuestion price_question;
  delimited::FieldTable record;
  delimited::ReadResult result;
  if (names_) read_or_fail(record, result);
  std::string item;
  std::int64_t item_number = 0;
  bar_.emplace(context_.errors, context_.face.is_script() && !interactive() &&
                                    progress_bar_wanted(context_.face.quiet()));
  bar_->start("Importing " + file_name_, input_->size().value_or(0));
  for (;;) {
    if (echo) echo->next_row();
    read_or_fail(record, result);
    bar_->update(reader_->source().position());
    if (reader_->source().needs_restart()) return false;
    if (result.status == delimited::ReadStatus::end) break;
    // Files joined end to end bring their header rows along.
    if (names_ && same_fields(record, *names_)) {
      read_losses_.note({delimited::ReadLoss::header_row_again, result.line});
      continue;
    }
    ++item_number;
    std::optional<float> typed_price;
    if (echo) {
      echo->show_heading(record, map_);
      if (!map_[delimited::price_entry] && price_question.ask_again) {
        typed_price = price_question.ask(context_.display, context_.attr, echo->row());
      }
      echo->show_price(record, map_, typed_price);
    }
    write_item(record, result, item_number, typed_price, item);
  }
  items_ = item_number;
  bar_->wipe();
  return true;
}

void Import::write_item(const delimited::FieldTable& record, const delimited::ReadResult& result,
                        std::int64_t item_number, std::optional<float> typed_price,
                        std::string& item) {
  item.clear();
  note_structure(record, result.line);
  if (!options_.csv && !options_.json) {
    report_.note_classic(record, result.line, sample_.last_field_index);
    if (delimited::price_split_at_comma(record, map_)) report_.note_split_price(result.line);
    for (const std::string& change :
         delimited::append_item(item, record, map_, item_number, typed_price)) {
      report_.note_change(result.line, change);
    }
    output_->write_text(item);
    return;
  }
  const int last = record.last_field_index;
  for (int field = 0; field <= last; ++field) {
    if (!placed_[static_cast<std::size_t>(field)] &&
        !record.fields[static_cast<std::size_t>(field)].empty()) {
      report_.note_problem(result.line,
                           "field " + std::to_string(field + 1) + " holds text that no mark takes");
      return;
    }
  }
  if (record.text_past_slots) {
    report_.note_problem(result.line, "a field past the 15th holds text");
    return;
  }
  const delimited::WholeItem whole =
      delimited::append_whole_item(item, record, map_, item_number, typed_price, options_.wrap);
  if (!whole.problem.empty()) {
    report_.note_problem(result.line, whole.problem);
    return;
  }
  for (const std::string& change : whole.changes) report_.note_change(result.line, change);
  // JSON names each description line, so empty lines after the last text are the item's own
  // (the standard form's empty fields there are only the record's width).
  for (int field = last;
       options_.json && field > 2 && record.fields[static_cast<std::size_t>(field)].empty();
       --field)
    item += "\r\n";
  if (!report_.has_problems()) output_->write_text(item);
}

// What reading changed in the record's structure: text in fields past the marks that became
// description lines, a control character that cut a text or a tab that became a blank, an
// empty order number.
void Import::note_structure(const delimited::FieldTable& record, std::uint64_t line) {
  using delimited::ReadLoss;
  const bool classic = !options_.csv && !options_.json;
  const int last = std::min(record.last_field_index, delimited::FieldTable::slot_count - 1);
  for (int field = static_cast<int>(marked_fields_); marked_fields_ > 0 && field <= last; ++field) {
    const auto slot = static_cast<std::size_t>(field);
    if (placed_[slot] && !record.fields[slot].empty()) {
      read_losses_.note({ReadLoss::more_fields_than_marks, line, field + 1});
      break;
    }
  }
  if (classic && record.classic.control_cut_field != 0) {
    read_losses_.note({ReadLoss::control_cut, line, record.classic.control_cut_field,
                       static_cast<unsigned char>(record.classic.control_cut_character)});
  }
  if (record.tab_field != 0) read_losses_.note({ReadLoss::tab_as_blank, line, record.tab_field});
  if (delimited::empty_order_number(record, map_))
    read_losses_.note(
        {ReadLoss::empty_order_number, line, *map_[delimited::order_number_entry] + 1});
}

// Records the standard reader can't write whole, and with --strict any loss of the classic
// reader, end the import with nothing written.
void Import::refuse_on_report() {
  std::vector<std::string> lines;
  if (report_.has_problems()) {
    lines = report_.problem_lines();
    lines.push_back("Nothing was written.");
  } else if ((report_.has_losses() || !input_faults_.empty() || read_losses_.any_loss()) &&
             options_.strict) {
    lines = loss_lines();
    lines.push_back("Nothing was written (--strict).");
  } else {
    return;
  }
  if (interactive()) ItemEcho(*main_window_).pause();
  refuse(lines);
}

// The places the encoding could not take, then what the classic reader lost.
std::vector<std::string> Import::loss_lines() const {
  std::vector<std::string> lines = input_faults_;
  for (std::string& line : read_losses_.lines(file_name_)) lines.push_back(std::move(line));
  if (report_.has_losses()) {
    std::vector<std::string> losses = report_.loss_lines(sample_.last_field_index);
    lines.insert(lines.end(), losses.begin(), losses.end());
  }
  return lines;
}

void Import::tell_losses() {
  const std::vector<std::string> lines = loss_lines();
  if (lines.empty()) return;
  if (interactive()) {
    show_report(*main_window_, lines);
  } else {
    for (const std::string& line : lines) context_.errors << line << "\n";
  }
}

// Tells why the import writes nothing and ends with status 1 (on a terminal the lines stay on
// the screen).
void Import::refuse(const std::vector<std::string>& lines) {
  output_->discard();
  if (interactive()) {
    show_report(*main_window_, lines);
    program::error_exit(program::ExitStatus::failure);
  }
  for (const std::string& line : lines) context_.errors << line << "\n";
  program::end_program(program::ExitStatus::failure);
}

// An input without records gives no catalog: nothing is written (status 1).
void Import::no_records() {
  std::string line = failure_line(Failure::no_records, file_name_);
  line.pop_back();
  if (interactive() && main_window_ != nullptr) refuse({line});
  if (output_) output_->discard();
  context_.errors << line << "\n";
  program::end_program(failure_status(Failure::no_records));
}

void Import::commit() {
  // Every record is written: the catalog text takes its place now, before the last pause.
  if (files::Status committed = output_->commit(); !committed.ok()) {
    context_.console << files::cant_write(output_name_, committed) << "\n";
    program::end_program(program::ExitStatus::failure);
  }
  input_.reset();
}

void Import::read_or_fail(delimited::FieldTable& table, delimited::ReadResult& result) {
  result = reader_->read(table);
  if (result.status != delimited::ReadStatus::record && result.status != delimited::ReadStatus::end)
    reader_failed(result);
}

void Import::reader_failed(const delimited::ReadResult& result) {
  // The message of the error exit, then where the record stands; the new text is dropped and
  // an earlier one stays.
  if (bar_) bar_->wipe();
  if (output_) output_->discard();
  if (json_ != nullptr && !json_->refusal().empty()) {
    context_.errors << file_name_ << ":" << result.line << ": " << json_->refusal() << "\n";
    program::end_program(program::ExitStatus::database_error);
  }
  if (options_.csv && result.status == delimited::ReadStatus::unclosed_quotation) {
    context_.errors << file_name_ << ":" << result.line
                    << ": a quoted field is not closed before the end of the file\n";
    program::end_program(program::ExitStatus::database_error);
  }
  context_.console << delimited::error_message(result.status);
  if (result.status == delimited::ReadStatus::input_failed) {
    context_.console << "\n"
                     << files::cant_read(file_name_, input_->status().error(),
                                         "it can't be read again")
                     << ".\n";
  } else {
    context_.console << delimited::error_location(result.line, file_name_);
  }
  context_.console.flush();
  program::end_program(delimited::exit_status(result.status));
}

// A line for the user after the import: on standard error with --csv (the console's line of
// the classic import stays where it was).
void Import::tell(const std::string& line) {
  if ((options_.csv || options_.json) && !interactive()) {
    context_.errors << line << "\n";
  } else {
    context_.console << line << "\n";
  }
}

// Losses are told even with --quiet: nothing is changed silently; the encoding guess is a note.
void Import::finish() {
  bool compress = false;
  if (interactive()) {
    compress = ask_compress(context_.display, context_.attr);
  } else {
    compress = headless_->compress;
  }
  const delimited::DecodingSource& source = reader_->source();
  if (options_.csv && !options_.delimiter_given && options_.delimiter != ',' &&
      !context_.face.quiet()) {
    tell(file_name_ + ": its fields are separated by " +
         std::string(delimited::delimiter_name(options_.delimiter)) +
         ", found from its first line; --delimiter= names another.");
  }
  if (options_.csv && source.fell_back() && !context_.face.quiet()) {
    tell(file_name_ +
         " is not UTF-8: it was read as Windows-1252; if that is wrong, name its encoding with "
         "--encoding=cp437 (or latin1).");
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
                const std::optional<HeadlessImport>& headless, const ImportOptions& options) {
  Import(context, file_name, headless, options).run();
}

}  // namespace ventax::commands
