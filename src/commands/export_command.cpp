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
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/text.h"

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

class Export final : public catalog::ItemHandler {
 public:
  Export(files::FileSystem& file_system, program::Console& console, const std::string& name,
         const ExportOptions& options, const ExportScreens& screens, std::istream& password_input)
      : file_system_(file_system),
        console_(console),
        options_(options),
        switches_(options.switches),
        screens_(screens),
        password_input_(password_input),
        catalog_(file_system, console, name,
                 options.long_option ? CatalogFailureEnd::plain : CatalogFailureEnd::error_exit) {
    std::string base = catalog_.name();
    text::strip_extension(base);
    if (options.output) {
      output_name_ = *options.output;
    } else if (options.standard) {
      output_name_ = base + ".csv";
    } else {
      output_name_ =
          files::existing_name_ignore_case(file_system, base + ".asc").value_or(base + ".asc");
      shown_output_name_ = base + ".asc";
    }
    if (shown_output_name_.empty()) shown_output_name_ = output_name_;
  }

  [[noreturn]] void run() {
    if (screens_.display != nullptr && !options_.long_option) {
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

  // ItemHandler
  Flow title_part(std::string_view part) override {
    if (check_title_in_pass_) title_.feed(part);
    return Flow::go_on;
  }
  Flow title_end() override {
    if (!check_title_in_pass_) return Flow::go_on;
    bar_->wipe();
    check_password(title_, screens_.display, password_input_, console_);
    // The long option opens no window after the password's: the terminal is given back before
    // the records, which may go to it (--output=-), and the progress bar.
    if (screens_.display != nullptr) screens_.display->shut_down();
    start_output();
    start_records();
    return Flow::go_on;
  }
  Flow item_begin(const catalog::HeadingParts& heading, std::uint64_t line_number) override {
    item_line_ = line_number;
    records_->begin_record(heading.order_number, heading.description_title, heading.price);
    return went_well();
  }
  Flow description_part(std::string_view text) override {
    records_->description_part(text);
    return went_well();
  }
  Flow description_end() override {
    records_->end_description();
    return went_well();
  }
  Flow item_end(std::uint64_t) override {
    records_->end_record();
    ++items_;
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
      if (opened.fault.missing()) {
        window->report_missing(catalog_.name());
        program::error_exit(program::ExitStatus::missing_catalog);
      }
      window->close();
      catalog_.fail_reading(opened.fault);
    }
    TitleAndMarks handler(*window);
    catalog::expand_lines(*opened.file, handler);
    window->close();
    catalog_.check_read(*opened.file);
    return handler.title;
  }

  void start_output() {
    output_.emplace(file_system_, output_name_);
    if (output_->started()) return;
    if (options_.long_option) output_->fail_to_start(console_);
    console_ << "Can't open " + shown_output_name_ + ".\n";
    program::end_program(program::ExitStatus::failure);
  }

  void start_records() {
    if (options_.standard) {
      delimited::StandardOptions standard = options_.standard_options;
      standard.one_description_field = switches_.one_description_field;
      auto records = std::make_unique<delimited::StandardRecords>(&output_->sink(), standard);
      records->begin_file();
      standard_ = records.get();
      records_ = std::move(records);
    } else {
      records_ = std::make_unique<delimited::LayoutRecords>(&output_->sink(), switches_);
    }
  }

  void choose_layout() {
    if (any_switch(options_.switches) || options_.standard) return;
    std::vector<std::string> rows(delimited::layout_rows.begin(), delimited::layout_rows.end());
    screen::PickListDefinition list = screen::make_pick_list(rows);
    screen::PickOptions list_options = screens_.list_options;
    list_options.close_on_enter = true;
    list_options.bottom_text = layout_list_bottom_text;
    const screen::PickResult result =
        screen::pick_list(*screens_.display,
                          {.row = 1,
                           .col = 7,
                           .width = static_cast<int>(delimited::layout_row_width),
                           .height = 8,
                           .text_attr = screens_.list_attr,
                           .border_attr = screens_.list_attr},
                          list, list_options);
    if (result.outcome == screen::PickOutcome::quit) {
      program::error_exit(program::ExitStatus::success);
    }
    // Every end but rows 2 to 8 (row 1, Esc, F1, a paging key) is layout 1.
    switches_ = delimited::layout_switches(result.chosen());
    switches_.one_description_field = options_.switches.one_description_field;
  }

  void decode_items() {
    std::unique_ptr<files::InputFile> file = catalog_.open();
    bar_.emplace("Exporting " + catalog_.name(), file->size().value_or(0),
                 !options_.long_option || options_.quiet || writes_to_terminal(output_name_));
    ProgressSource source(*file, *bar_);
    catalog::read_items(source, *this);
    bar_->wipe();
    if (file->error() != 0) {
      if (output_) output_->discard();
      catalog_.fail_reading({.error = file->error()});
    }
  }

  [[noreturn]] void refuse(const std::string& message) {
    if (output_) output_->discard();
    console_ << message;
    program::end_program(program::ExitStatus::not_exportable);
  }

  [[noreturn]] void finish() {
    if (too_long_line_) {
      refuse("Can't export " + catalog_.name() + ": line " + std::to_string(*too_long_line_ + 1) +
             " is too long to be read as part of an item\n");
    }
    if (standard_ != nullptr && standard_->unencodable()) {
      refuse("Can't write " + output_->name() + ": the item on line " +
             std::to_string(item_line_ + 1) + " of " + catalog_.name() + " holds " +
             character_without_form(*standard_->unencodable(), options_.standard_options.encoding) +
             "\n");
    }
    records_->flush();
    output_->commit(console_);
    if (options_.long_option) {
      if (!options_.quiet) {
        console_ << "Exported " + std::to_string(items_) + (items_ == 1 ? " item" : " items") +
                        " to " + output_->name() + "\n";
      }
      program::end_program(program::ExitStatus::success);
    }
    console_ << "\nDone!\n";
    program::error_exit(program::ExitStatus::export_done);
  }

  files::FileSystem& file_system_;
  program::Console& console_;
  const ExportOptions& options_;
  delimited::LayoutSwitches switches_;
  const ExportScreens& screens_;
  std::istream& password_input_;
  CatalogInput catalog_;
  bool check_title_in_pass_ = false;
  catalog::StoredTitleLine title_;
  std::string output_name_;
  std::string shown_output_name_;
  std::optional<OutputTarget> output_;
  std::unique_ptr<delimited::RecordStream> records_;
  delimited::StandardRecords* standard_ = nullptr;
  std::optional<ProgressBar> bar_;
  std::uint64_t item_line_ = 0;
  std::uint64_t items_ = 0;
  std::optional<std::uint64_t> too_long_line_;
};

}  // namespace

void export_catalog(files::FileSystem& file_system, program::Console& console,
                    const std::string& name, const ExportOptions& options,
                    const ExportScreens& screens, std::istream& password_input) {
  Export(file_system, console, name, options, screens, password_input).run();
}

}  // namespace ventax::commands
