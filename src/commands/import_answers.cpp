/*
 * Supplies the import's answers in two ways behind ImportAnswers. ScreenAnswers asks on screens
 * and windows. HeadlessAnswers takes them from command-line options and a checked list of marks.
 * check_headless must run first for the headless path: it turns the options into marks, the last
 * marked field index and notes, or a Stop. ScreenAnswers learns its main window only when
 * ask_title opens it, so the later calls that use main_window_ need title_line to have run.
 */
#include "commands/import_answers.h"

#include <algorithm>
#include <ostream>

#include "catalog/catalog_limits.h"
#include "catalog/catalog_writer.h"
#include "catalog/source_text.h"
#include "commands/failure_voice.h"
#include "commands/import_screens.h"
#include "delimited/delimiter_guess.h"
#include "screen/terminal.h"
#include "text/cp437.h"
#include "text/stored_text.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::commands {

namespace {

// A title or password given on the command line: UTF-8 with characters outside ASCII becomes
// code page 437 as the input does (composed; a look-alike or '?' where the code page has no
// form, each told in `replaced`); other bytes stay.
std::string typed_text(std::string_view typed, std::vector<std::string>* replaced = nullptr,
                       std::string_view option = {}) {
  // Text that isn't UTF-8 is kept byte for byte and reports no replacements.
  if (!text::is_utf8(typed)) return std::string(typed);
  std::vector<text::Replacement> replacements;
  std::string stored = text::stored_text(typed, &replacements);
  for (const text::Replacement& replacement : replacements) {
    if (replaced == nullptr) break;
    // Each note names the option and column, such as "--title: character 5: " followed by the
    // replacement's message.
    replaced->push_back(std::string(option) + ": character " + std::to_string(replacement.column) +
                        ": " + text::replacement_message(replacement));
  }
  return stored;
}

// Why a headless title or password can't be stored, or nothing. Nothing is cut: a longer title
// would lose words, and a longer password could never be given to export.
std::optional<std::string> headless_refusal(const HeadlessImport& answers) {
  // The limits are checked on the converted and trimmed text, so surrounding blanks never count
  // toward 30 or 20.
  std::string title = typed_text(answers.title);
  std::string password = typed_text(answers.password);
  text::trim_blanks(title, text::trim_both);
  text::trim_blanks(password, text::trim_both);
  // The title line holds the title and then the password, so a '|' in the title would split it
  // early.
  if (title.find('|') != std::string::npos) {
    return "A title can't hold '|': it would start the password.";
  }
  if (title.size() > catalog::title_length_limit) return "A title holds at most 30 characters.";
  if (password.size() > catalog::typed_password_limit) {
    return "A password holds at most 20 characters.";
  }
  return std::nullopt;
}

Stop refused_with(const std::string& reason) {
  return {program::plain_end(program::ExitStatus::failure), reason + "\n", true};
}

class ScreenAnswers final : public ImportAnswers {
 public:
  ScreenAnswers(const ImportContext& context, const std::string& file_name,
                const std::string& header_problem)
      : context_(context), file_name_(file_name), header_problem_(header_problem) {}

  TitleLine title_line(const std::string&) override {
    TitleAnswer answer;
    try {
      answer = ask_title(context_.display, context_.attr,
                         [this] { main_window_ = &context_.main_window(); });
    } catch (const screen::TerminalUnavailable& failure) {
      return {{}, refused_with("VENTAX: " + std::string(failure.what()) + hint())};
    }
    TitleLine title;
    catalog::append_title_line(title.line, answer.title, answer.password);
    return title;
  }
  void found_delimiter(char delimiter) override { delimiter_ = delimiter; }
  bool read_as_standard_form(std::string_view signs) override {
    return ask_standard_form(context_.display, context_.attr, signs);
  }
  FieldMarks map_fields(const delimited::FieldTable& sample,
                        const delimited::FieldTable* names) override {
    MappedFields mapped = commands::map_fields(*main_window_, sample, names, context_.attr);
    return {mapped.map, std::move(mapped.marks), sample.last_field_index};
  }
  void begin_items() override {
    main_window_->clear();
    echo_.emplace(*main_window_);
    price_question_ = {};
  }
  void before_record() override { echo_->next_row(); }
  std::optional<float> show_item(const delimited::FieldTable& record,
                                 const delimited::FieldMap& map) override {
    std::optional<float> typed_price;
    echo_->show_heading(record, map);
    // A price is asked for only when no field is mapped to the price and the question has not been
    // turned off.
    if (!map[delimited::price_entry] && price_question_.ask_again) {
      typed_price = price_question_.ask(context_.display, context_.attr, echo_->row());
    }
    echo_->show_price(record, map, typed_price);
    return typed_price;
  }
  bool progress_bar_allowed() const override { return false; }
  void after_items() override { ItemEcho(*main_window_).pause(); }
  Stop refuse(const std::vector<std::string>& lines) override {
    show_report(*main_window_, lines);
    return {program::error_end(program::ExitStatus::failure), {}};
  }
  Stop no_records(const std::string& line) override {
    // Before the main window exists there is no screen to report on, so the line goes out with a
    // plain end instead.
    if (main_window_ != nullptr) return refuse({line});
    return {program::plain_end(failure_status(Failure::no_records)), line + "\n", true};
  }
  bool tell_losses(const std::vector<std::string>& lines) override {
    show_report(*main_window_, lines);
    return true;
  }
  void tell(const std::string& line) override { context_.console << line << "\n"; }
  bool compress() override { return ask_compress(context_.display, context_.attr); }
  void close() override {
    if (main_window_ != nullptr) main_window_->close();
  }
  CommandEnd success() const override { return program::error_end(program::ExitStatus::success); }

 private:
  std::string hint() const {
    // The delimiter hint comes first, then the header's problem, then a generic hint. A ';'
    // delimiter gives "--delimiter=';'", and a tab gives "--delimiter='tab'".
    if (delimiter_ != ',') {
      const std::string given = delimiter_ == '\t' ? "tab" : std::string(1, delimiter_);
      return "; " + file_name_ + " has fields separated by " +
             std::string(delimited::delimiter_name(delimiter_)) +
             ", so give them: ventax -i FILE --csv --delimiter='" + given + "' --marks=LIST";
    }
    if (!header_problem_.empty()) {
      return "; " + file_name_ + " gives no marks (" + header_problem_ +
             "), so give them: ventax -i FILE --marks=LIST";
    }
    return "; to import without one, give the marks: ventax -i FILE --marks=LIST";
  }

  const ImportContext& context_;
  // Held by reference: the caller's name and context must outlive these answers.
  const std::string& file_name_;
  std::string header_problem_;
  char delimiter_ = ',';
  // Set by ask_title's callback; null until the title screen opens the main window.
  screen::Window* main_window_ = nullptr;
  std::optional<ItemEcho> echo_;
  PriceQuestion price_question_;
};

class HeadlessAnswers final : public ImportAnswers {
 public:
  HeadlessAnswers(const ImportContext& context, const HeadlessImport& headless,
                  const ImportOptions& options, std::vector<std::string> marks,
                  int last_marked_field)
      : context_(context),
        headless_(headless),
        options_(options),
        marks_(std::move(marks)),
        last_marked_field_(last_marked_field) {}

  TitleLine title_line(const std::string& json_title) override {
    // The title from the JSON input is used only with --json when no --title was given.
    const bool json = options_.json && headless_.title.empty();
    TitleLine title;
    catalog::append_title_line(title.line, json ? json_title : typed_text(headless_.title),
                               typed_text(headless_.password));
    return title;
  }
  bool read_as_standard_form(std::string_view) override { return false; }
  FieldMarks map_fields(const delimited::FieldTable& sample,
                        const delimited::FieldTable*) override {
    int last_field = sample.last_field_index;
    // The standard form has records of any length: a field the first record lacks still
    // takes the mark the list gives it.
    if (options_.csv) last_field = std::max(last_field, last_marked_field_);
    // JSON fills fixed slots, so every slot of the table is mapped.
    if (options_.json) last_field = delimited::FieldTable::slot_count - 1;
    // The marks were checked before anything was opened; only codes are left.
    return {delimited::parse_marks(marks_, last_field).value_or(delimited::FieldMap{}), marks_,
            last_field};
  }
  std::optional<float> show_item(const delimited::FieldTable&,
                                 const delimited::FieldMap&) override {
    return std::nullopt;
  }
  bool progress_bar_allowed() const override { return true; }
  Stop refuse(const std::vector<std::string>& lines) override {
    std::string message;
    for (const std::string& line : lines) message += line + "\n";
    return {program::plain_end(program::ExitStatus::failure), message, true};
  }
  Stop no_records(const std::string& line) override {
    return {program::plain_end(failure_status(Failure::no_records)), line + "\n", true};
  }
  bool tell_losses(const std::vector<std::string>& lines) override {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    context_.errors << text << std::flush;
    // The result tells whether writing the notes to standard error succeeded.
    return context_.errors.good();
  }
  // A line for the user after the import: on standard error with --csv and --json (the
  // console's line of the classic import stays where it was).
  void tell(const std::string& line) override {
    if (options_.csv || options_.json) {
      context_.errors << line << "\n";
    } else {
      context_.console << line << "\n";
    }
  }
  bool compress() override { return headless_.compress; }
  CommandEnd success() const override { return program::plain_end(program::ExitStatus::success); }

 private:
  const ImportContext& context_;
  const HeadlessImport& headless_;
  const ImportOptions& options_;
  std::vector<std::string> marks_;
  int last_marked_field_;
};

}  // namespace

std::unique_ptr<ImportAnswers> screen_answers(const ImportContext& context,
                                              const std::string& file_name,
                                              const std::string& header_problem) {
  return std::make_unique<ScreenAnswers>(context, file_name, header_problem);
}

std::unique_ptr<ImportAnswers> headless_answers(const ImportContext& context,
                                                const HeadlessImport& headless,
                                                const ImportOptions& options,
                                                std::vector<std::string> marks,
                                                int last_marked_field) {
  return std::make_unique<HeadlessAnswers>(context, headless, options, std::move(marks),
                                           last_marked_field);
}

// Checks in a fixed order: the marks option, then the title and password limits, then the
// conversion notes. The first refusal fills stop and returns.
HeadlessMarks check_headless(const HeadlessImport& headless, const ImportOptions& options) {
  HeadlessMarks checked;
  if (options.json) {
    // Every field has its place: N, D, P, then the 12 description lines.
    checked.marks = {"N", "D", "P", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
  } else if (headless.marks) {
    if (std::optional<std::string> problem = delimited::marks_option_problem(*headless.marks)) {
      checked.stop = refused_with(*problem);
      return checked;
    }
    checked.marks = *delimited::split_marks_option(*headless.marks);
    // The number of commas is the index of the last marked field: "N,D,,P" has 3.
    checked.last_marked_field = static_cast<int>(std::ranges::count(*headless.marks, ','));
  }
  if (std::optional<std::string> refusal = headless_refusal(headless)) {
    checked.stop = refused_with(*refusal);
    return checked;
  }
  // What the title and password can't hold as typed is told, and refused with --strict.
  typed_text(headless.title, &checked.notes, "--title");
  typed_text(headless.password, &checked.notes, "--password");
  if (!checked.notes.empty() && options.strict) {
    std::string lines;
    for (const std::string& line : checked.notes) lines += line + "\n";
    checked.stop = refused_with(lines + "Nothing was written (--strict).");
  }
  return checked;
}

}  // namespace ventax::commands
