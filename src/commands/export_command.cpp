#include "commands/export_command.h"

#include <istream>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/item_reader.h"
#include "catalog/title_line.h"
#include "commands/catalog_input.h"
#include "commands/expand_command.h"
#include "commands/expander_window.h"
#include "commands/output_target.h"
#include "commands/progress_bar.h"
#include "delimited/item_losses.h"
#include "delimited/json_lines_writer.h"
#include "delimited/price_text.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/cp437.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ventax::commands {

namespace {

using catalog::Flow;

bool any_switch(const delimited::LayoutSwitches& s) {
  return s.bare_order_numbers || s.bare_prices || s.bare_empty_fields || s.one_description_field;
}

// The first pass with screens: the title line is kept, the progress marks are drawn.
class TitleAndMarks final : public catalog::LineHandler {
 public:
  explicit TitleAndMarks(commands::ExpanderWindow& window) : window_(window) {}
  Flow line_part(std::string_view part) override {
    if (in_title_) title.feed(part);
    return Flow::go_on;
  }
  Flow line_end(bool) override {
    in_title_ = false;
    return Flow::go_on;
  }
  Flow progress_mark() override {
    program::check_interrupt();
    window_.mark();
    return Flow::go_on;
  }

  catalog::StoredTitleLine title;

 private:
  commands::ExpanderWindow& window_;
  bool in_title_ = true;
};

// Takes bytes and keeps none: the checking pass of an export of several catalogs.
class NoSink final : public files::ByteSink {
 public:
  void write(std::span<const std::uint8_t>) override {}
};

// One catalog of an export of several into one output.
struct SeveralPart {
  // The checking pass (nullptr): the catalog is read whole, its password asked, its records
  // made and dropped. The writing pass: its records go to this output, its password is not
  // asked again.
  OutputTarget* output = nullptr;
  bool first = false;  // the standard form's header row comes before its records
  // What decides the password (StoredTitleLine::check_form): kept by the checking pass; the
  // writing pass refuses a catalog whose password changed in between.
  std::string* password_form = nullptr;
};

class Export final : public catalog::ItemHandler {
 public:
  Export(files::FileSystem& file_system, program::Console& console, const std::string& name,
         const ExportOptions& options, const ExportScreens& screens, std::istream& password_input,
         std::ostream& errors, const Face& face, const SeveralPart* part = nullptr)
      : part_(part),
        file_system_(file_system),
        console_(console),
        errors_(errors),
        face_(face),
        options_(options),
        switches_(options.switches),
        screens_(screens),
        password_input_(password_input),
        catalog_(file_system, console, name,
                 face.gnu_statuses() ? CatalogFailureEnd::plain : CatalogFailureEnd::error_exit),
        standard_form_(options.standard || options.json) {
    base_ = catalog_.name();
    text::strip_extension(base_);
    if (options.output) {
      output_name_ = shown_output_name_ = *options.output;
    } else {
      name_output(options.json ? ".jsonl" : options.standard ? ".csv" : ".asc");
    }
  }

  [[noreturn]] void run() {
    refuse_output_over_input(file_system_, console_, output_name_, catalog_.path());
    if (face_.is_script()) refuse_to_replace();
    if (screens_.display != nullptr && !face_.is_script()) {
      const catalog::StoredTitleLine title = first_pass_with_window();
      check_password(title, screens_.display, password_input_, console_);
      start_output();
      choose_layout();
      start_records();
      decode_items();
    } else {
      // The title line comes first in the one pass: the password is checked and the output
      // started there, before any record.
      check_title_in_pass_ = true;
      decode_items();
    }
    finish();
  }

  // Exports the catalog as one part of several; the count of its items. Every failure still
  // ends the program.
  std::uint64_t run_part() {
    refuse_output_over_input(file_system_, console_, output_name_, catalog_.path());
    check_title_in_pass_ = true;
    decode_items();
    check_whole();
    write_json_header();
    records_->flush();
    return items_;
  }

  // ItemHandler
  Flow title_part(std::string_view part) override {
    if (check_title_in_pass_) title_.feed(part);
    if (options_.json) keep_json_title(part);
    return Flow::go_on;
  }
  Flow title_end() override {
    if (!check_title_in_pass_) return Flow::go_on;
    bar_->wipe();
    if (part_ == nullptr || part_->output == nullptr) {
      catalog_.ask_password(title_, screens_.display, password_input_, "--export",
                            part_ != nullptr);
      if (part_ != nullptr) *part_->password_form = title_.check_form();
    } else if (title_.check_form() != *part_->password_form) {
      refuse("Can't export " + catalog_.name() + ": it changed while it was exported\n");
    }
    // The long option opens no window after the password's: the terminal is given back before
    // the records, which may go to it (--output=-), and the progress bar.
    if (screens_.display != nullptr) screens_.display->shut_down();
    start_output();
    start_records();
    return Flow::go_on;
  }
  Flow item_begin(const catalog::HeadingParts& heading, std::uint64_t line_number) override {
    item_line_ = line_number;
    write_json_header();
    losses_->begin_item(heading.order_number, heading.description_title, heading.price);
    records_->begin_record(heading.order_number, heading.description_title,
                           price_as_written(heading.price));
    line_text_started_ = false;
    return went_well();
  }
  Flow description_part(std::string_view text) override {
    losses_->description_part(text);
    // The classic layouts never wrote a line's leading blanks; the standard form keeps them.
    if (!standard_form_ && !line_text_started_) {
      const std::size_t first = text.find_first_not_of(' ');
      if (first == std::string_view::npos) return Flow::go_on;
      text.remove_prefix(first);
      line_text_started_ = true;
    }
    records_->description_part(text);
    return went_well();
  }
  Flow description_end() override {
    losses_->description_end();
    records_->end_description();
    line_text_started_ = false;
    return went_well();
  }
  Flow item_end(std::uint64_t description_count) override {
    records_->end_record();
    ++items_;
    const std::vector<delimited::Loss>& lost = losses_->end_item(description_count);
    if (!lost.empty()) {
      ++lossy_items_;
      std::string line = item_place() + ": the export loses ";
      for (std::size_t k = 0; k < lost.size(); ++k) {
        line += (k == 0 ? "" : ", ") + delimited::loss_words(lost[k]);
      }
      report(line + "\n");
    }
    return went_well();
  }
  Flow line_too_long(std::uint64_t line_number) override {
    too_long_line_ = line_number;
    return Flow::stop;
  }
  Flow progress_mark() override {
    program::check_interrupt();
    return Flow::go_on;
  }

 private:
  // NAME.EXT beside the catalog, in the case of an existing file of that name if there is one.
  void name_output(const std::string& extension) {
    shown_output_name_ = base_ + extension;
    const std::optional<std::string> existing =
        files::existing_name_ignore_case(file_system_, shown_output_name_);
    output_name_ = existing.value_or(shown_output_name_);
    output_exists_ = existing.has_value();
  }

  void refuse_to_replace() {
    if (options_.output || options_.force || !output_exists_) return;
    console_ << output_name_ + " exists; add --force to replace it\n";
    program::end_program(program::ExitStatus::failure);
  }

  std::string item_place() const {
    return "Line " + std::to_string(item_line_ + 1) + " of " + catalog_.name();
  }

  // Reports go to the error stream, after the screen is given back and the progress bar wiped.
  // The writing pass of several catalogs repeats none: its checking pass made them.
  void report(const std::string& line) {
    if (part_ != nullptr && part_->output != nullptr) return;
    if (screens_.display != nullptr) screens_.display->shut_down();
    if (bar_) bar_->wipe();
    errors_ << line << std::flush;
  }

  // The price, or with price_number its plain number; a price that is not one is reported.
  std::string price_as_written(const std::string& price) {
    if (!standard_form_ || !options_.standard_options.price_number || price.empty()) return price;
    if (const std::optional<delimited::PriceAmount> amount = delimited::read_price(price)) {
      return delimited::plain_number(*amount);
    }
    report(item_place() + ": the price \"" + text::to_utf8(price) + "\" is not a number\n");
    return price;
  }

  // Stops at the first character the chosen encoding can't write.
  Flow went_well() const {
    return standard_ != nullptr && standard_->unencodable() ? Flow::stop : Flow::go_on;
  }

  // Decodes the whole catalog under the progress window; returns its title line.
  catalog::StoredTitleLine first_pass_with_window() {
    std::optional<commands::ExpanderWindow> window =
        commands::ExpanderWindow::open(*screens_.display, screens_.progress_attr);
    if (!window) program::end_program(program::ExitStatus::failure);
    files::OpenedFile opened = catalog_.try_open();
    if (!opened.file) {
      if (opened.status.missing()) {
        window->report_missing(catalog_.name());
        program::error_exit(program::ExitStatus::missing_catalog);
      }
      window->close();
      catalog_.fail_reading(opened.status);
    }
    TitleAndMarks handler(*window);
    catalog::expand_lines(*opened.file, handler);
    window->close();
    catalog_.check_read(*opened.file);
    return handler.title;
  }

  // The output the records go to; none in the checking pass of several catalogs.
  OutputTarget* target() {
    if (part_ != nullptr) return part_->output;
    return output_ ? &*output_ : nullptr;
  }
  files::ByteSink* sink() { return target() != nullptr ? &target()->sink() : &no_sink_; }

  void start_output() {
    if (part_ != nullptr) return;
    output_.emplace(file_system_, output_name_);
    if (output_->started()) return;
    if (face_.gnu_statuses()) output_->fail_to_start(console_);
    console_ << "Can't open " + shown_output_name_ + ".\n";
    program::end_program(program::ExitStatus::failure);
  }

  // The title before the password's '|', for the JSON header: at most a few kilobytes, however
  // long the stored line.
  void keep_json_title(std::string_view part) {
    for (const char byte : part) {
      if (byte == '|' || byte == '\r' || byte == '\n') json_title_ended_ = true;
      if (json_title_ended_ || json_title_.size() >= 4096) return;
      json_title_ += byte;
    }
  }

  // The JSON header, once, when the title line has been read: before the first item, or at
  // the end of a catalog without items.
  void write_json_header() {
    if (json_ == nullptr || json_header_written_) return;
    json_header_written_ = true;
    text::trim_blanks(json_title_, text::trim_both);
    json_->begin_file(catalog_label(), json_title_);
  }

  // The catalog's name as the JSON header gives it: its file name without folder or extension.
  std::string catalog_label() const {
    std::string name = catalog_.name();
    text::strip_extension(name);
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos)
      name.erase(0, slash + 1);
    return name;
  }

  void start_records() {
    losses_.emplace(standard_form_, switches_);
    if (options_.json) {
      auto records = std::make_unique<delimited::JsonLinesRecords>(sink());
      if (part_ != nullptr) records->name_catalog(catalog_label());
      json_ = records.get();
      records_ = std::move(records);
    } else if (standard_form_) {
      delimited::StandardOptions standard = options_.standard_options;
      standard.one_description_field = switches_.one_description_field;
      auto records = std::make_unique<delimited::StandardRecords>(sink(), standard);
      if (part_ != nullptr) {
        const std::string label = catalog_label();
        records->name_catalog(text::is_utf8(label) ? text::to_cp437(label, text::Cp437Bytes::text)
                                                   : label);
      }
      if (part_ == nullptr || part_->first) records->begin_file();
      standard_ = records.get();
      records_ = std::move(records);
    } else {
      records_ = std::make_unique<delimited::LayoutRecords>(sink(), switches_);
    }
  }

  void choose_layout() {
    if (any_switch(options_.switches) || options_.standard || options_.json) return;
    std::vector<std::string> rows(delimited::layout_rows.begin(), delimited::layout_rows.end());
    rows.emplace_back(standard_form_row);
    screen::PickListDefinition list = screen::make_pick_list(rows);
    screen::PickOptions list_options = screens_.list_options;
    list_options.close_on_enter = true;
    list_options.bottom_text = layout_list_bottom_text;
    const screen::PickResult result =
        screen::pick_list(*screens_.display,
                          {.row = 1,
                           .col = 7,
                           .width = static_cast<int>(delimited::layout_row_width),
                           .height = static_cast<int>(rows.size()),
                           .text_attr = screens_.list_attr,
                           .border_attr = screens_.list_attr},
                          list, list_options);
    if (result.outcome == screen::PickOutcome::quit) {
      program::error_exit(program::ExitStatus::success);
    }
    if (result.chosen() == static_cast<int>(rows.size())) {
      // The standard form with its defaults, to NAME.csv in place of the NAME.asc started.
      standard_form_ = true;
      output_->discard();
      output_.reset();
      name_output(".csv");
      start_output();
      return;
    }
    // Every end but rows 2 to 8 (row 1, Esc, F1, a paging key) is layout 1.
    switches_ = delimited::layout_switches(result.chosen());
    switches_.one_description_field = options_.switches.one_description_field;
  }

  void decode_items() {
    std::unique_ptr<files::InputFile> file = catalog_.open();
    bar_.emplace("Exporting " + catalog_.name(), file->size().value_or(0),
                 !face_.is_script() || face_.quiet() || writes_to_terminal(output_name_));
    ProgressSource source(*file, *bar_);
    catalog::read_items(source, *this, /*keep_leading_blanks=*/true);
    bar_->wipe();
    if (!file->status().ok()) {
      if (target() != nullptr) target()->discard();
      catalog_.fail_reading(file->status());
    }
  }

  [[noreturn]] void refuse(const std::string& message) {
    if (target() != nullptr) target()->discard();
    console_ << message;
    program::end_program(program::ExitStatus::not_exportable);
  }

  // Ends the program when the catalog can't be written whole as asked.
  void check_whole() {
    if (too_long_line_) {
      refuse("Can't export " + catalog_.name() + ": line " + std::to_string(*too_long_line_ + 1) +
             " is too long to be read as part of an item\n");
    }
    if (standard_ != nullptr && standard_->unencodable()) {
      refuse("Can't write " + output_name_shown() + ": the item on line " +
             std::to_string(item_line_ + 1) + " of " + catalog_.name() + " holds " +
             character_without_form(*standard_->unencodable(), options_.standard_options.encoding) +
             "\n");
    }
    if (options_.strict && lossy_items_ > 0) {
      refuse("Can't export " + catalog_.name() + " whole: " + std::to_string(lossy_items_) +
             (lossy_items_ == 1 ? " item" : " items") + " would lose text; nothing written\n");
    }
  }

  std::string output_name_shown() {
    if (target() != nullptr) return target()->name();
    return output_name_ == "-" ? "standard output" : output_name_;
  }

  [[noreturn]] void finish() {
    check_whole();
    write_json_header();
    records_->flush();
    output_->commit(console_);
    if (face_.gnu_statuses()) {
      if (!face_.quiet()) {
        console_ << "Exported " + std::to_string(items_) + (items_ == 1 ? " item" : " items") +
                        " to " + output_->name() + "\n";
      }
      program::end_program(program::ExitStatus::success);
    }
    console_ << "\nDone!\n";
    program::error_exit(program::ExitStatus::export_done);
  }

  const SeveralPart* part_;
  NoSink no_sink_;
  files::FileSystem& file_system_;
  program::Console& console_;
  std::ostream& errors_;
  const Face& face_;
  const ExportOptions& options_;
  delimited::LayoutSwitches switches_;
  const ExportScreens& screens_;
  std::istream& password_input_;
  CatalogInput catalog_;
  // A form that carries every text whole: standard CSV (asked for, or chosen in the layout
  // list) or JSON Lines.
  bool standard_form_;
  std::string base_;  // the catalog's name without its extension
  bool output_exists_ = false;
  bool check_title_in_pass_ = false;
  catalog::StoredTitleLine title_;
  std::string output_name_;
  std::string shown_output_name_;
  std::optional<OutputTarget> output_;
  std::unique_ptr<delimited::RecordStream> records_;
  delimited::StandardRecords* standard_ = nullptr;
  delimited::JsonLinesRecords* json_ = nullptr;
  std::string json_title_;
  bool json_title_ended_ = false;
  bool json_header_written_ = false;
  std::optional<ProgressBar> bar_;
  std::optional<delimited::ItemLosses> losses_;
  bool line_text_started_ = false;  // the description line has had text other than blanks
  std::uint64_t lossy_items_ = 0;
  std::uint64_t item_line_ = 0;
  std::uint64_t items_ = 0;
  std::optional<std::uint64_t> too_long_line_;
};

}  // namespace

void export_catalog(files::FileSystem& file_system, program::Console& console,
                    const std::string& name, const ExportOptions& options,
                    const ExportScreens& screens, std::istream& password_input,
                    std::ostream& errors, const Face& face) {
  Export(file_system, console, name, options, screens, password_input, errors, face).run();
}

void export_catalogs(files::FileSystem& file_system, program::Console& console,
                     const std::vector<std::string>& names, const ExportOptions& options,
                     const ExportScreens& screens, std::istream& password_input,
                     std::ostream& errors, const Face& face) {
  // Every catalog is read and checked before anything is written, its password asked in turn:
  // a failure ends the export with nothing written.
  std::vector<std::string> password_forms(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    const SeveralPart checking{.password_form = &password_forms[k]};
    Export(file_system, console, names[k], options, screens, password_input, errors, face,
           &checking)
        .run_part();
  }
  OutputTarget output(file_system, *options.output);
  if (!output.started()) output.fail_to_start(console);
  std::uint64_t items = 0;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const SeveralPart writing{
        .output = &output, .first = k == 0, .password_form = &password_forms[k]};
    items += Export(file_system, console, names[k], options, screens, password_input, errors, face,
                    &writing)
                 .run_part();
  }
  output.commit(console);
  if (!face.quiet()) {
    console << "Exported " + std::to_string(items) + (items == 1 ? " item" : " items") + " of " +
                   std::to_string(names.size()) + " catalogs to " + output.name() + "\n";
  }
  program::end_program(program::ExitStatus::success);
}

}  // namespace ventax::commands
