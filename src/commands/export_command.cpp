#include "commands/export_command.h"

#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/catalog_expander.h"
#include "catalog/item_reader.h"
#include "catalog/source_text.h"
#include "commands/expander_window.h"
#include "commands/password_prompt.h"
#include "files/find_file.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/text.h"

namespace ventax::commands {

namespace {

// Status of an export whose delimited file could not be written out.

bool any_switch(const delimited::LayoutSwitches& s) {
  return s.bare_order_numbers || s.bare_prices || s.bare_empty_fields || s.one_description_field;
}

// The first pass with screens: the title line is kept, the progress marks are drawn.
class TitleAndMarks final : public catalog::LineHandler {
 public:
  explicit TitleAndMarks(commands::ExpanderWindow& window) : window_(window) {}
  void line(std::string_view text, bool) override {
    if (!seen_title_) title = std::string(text);
    seen_title_ = true;
  }
  void progress_mark() override {
    program::check_interrupt();
    window_.mark();
  }

  std::string title;

 private:
  commands::ExpanderWindow& window_;
  bool seen_title_ = false;
};

class Export final : public catalog::ItemHandler {
 public:
  Export(files::FileSystem& file_system, program::Console& console, const std::string& name,
         const delimited::LayoutSwitches& switches, const ExportScreens& screens,
         std::istream& password_input)
      : file_system_(file_system),
        console_(console),
        switches_(switches),
        screens_(screens),
        password_input_(password_input),
        layout_chosen_(any_switch(switches)) {
    std::string base = name;
    text::strip_extension(base);
    catalog_name_ = base + ".vx";
    text::strip_extension(base);
    output_name_ = base + ".asc";
  }

  [[noreturn]] void run() {
    if (screens_.display != nullptr) {
      std::string title = first_pass_with_window();
      check_password(title);
      start_output();
      choose_layout();
      std::unique_ptr<files::InputFile> catalog = open_catalog();
      decode_items(*catalog);
    } else {
      // Without screens the title line comes first in the one pass: the password is checked
      // and the file started there, before any record.
      check_title_in_pass_ = true;
      std::unique_ptr<files::InputFile> catalog = open_catalog();
      decode_items(*catalog);
    }
    finish();
  }

  // ItemHandler
  void title_line(std::string_view line) override {
    if (!check_title_in_pass_) return;
    check_password(line);
    start_output();
  }
  void item(const catalog::CatalogItem& item) override {
    writer_->write(switches_, item.heading.order_number, item.heading.description_title,
                   item.heading.price, item.description_lines());
  }
  void progress_mark() override { program::check_interrupt(); }

 private:
  std::string catalog_path() const {
    return files::existing_name_ignore_case(catalog_name_).value_or(catalog_name_);
  }

  [[noreturn]] void fail_reading(const files::FileFault& fault) {
    console_ << "Can't read " + catalog_name_ + ": " + fault.reason() + "\n";
    program::error_exit(program::ExitStatus::expansion_error);
  }

  // Opens the catalog; a missing or unreadable one ends the program (without screens).
  std::unique_ptr<files::InputFile> open_catalog() {
    files::OpenedFile opened = file_system_.open_for_reading(catalog_path());
    if (opened.file) return std::move(opened.file);
    if (opened.fault.missing()) {
      console_ << "Can't find " + catalog_name_ + "\n";
      program::error_exit(program::ExitStatus::missing_catalog);
    }
    fail_reading(opened.fault);
  }

  // Decodes the whole catalog under the progress window; returns its title line as stored.
  std::string first_pass_with_window() {
    std::optional<commands::ExpanderWindow> window =
        commands::ExpanderWindow::open(*screens_.display, screens_.progress_attr);
    if (!window) program::end_program(program::ExitStatus::failure);
    files::OpenedFile opened = file_system_.open_for_reading(catalog_path());
    if (!opened.file) {
      if (opened.fault.missing()) {
        window->report_missing(catalog_name_);
        program::error_exit(program::ExitStatus::missing_catalog);
      }
      window->close();
      fail_reading(opened.fault);
    }
    TitleAndMarks handler(*window);
    catalog::expand_lines(*opened.file, handler);
    window->close();
    if (opened.file->error() != 0) fail_reading({.error = opened.file->error()});
    return std::move(handler.title);
  }

  void check_password(std::string_view stored_title) {
    check_catalog_password(stored_title, screens_.display, password_input_, console_);
  }

  void start_output() {
    const std::string path = files::existing_name_ignore_case(output_name_).value_or(output_name_);
    files::StartedFile started = file_system_.start_replacing(path);
    if (!started.file) {
      console_ << "Can't open " + output_name_ + ".\n";
      program::end_program(program::ExitStatus::failure);
    }
    output_ = std::move(started.file);
    writer_.emplace(*output_);
  }

  void choose_layout() {
    if (layout_chosen_) return;
    std::vector<std::string> rows(delimited::layout_rows.begin(), delimited::layout_rows.end());
    screen::PickListDefinition list = screen::make_pick_list(rows);
    screen::PickOptions options = screens_.list_options;
    options.close_on_enter = true;
    options.bottom_text = layout_list_bottom_text;
    const screen::PickResult result =
        screen::pick_list(*screens_.display,
                          {.row = 1,
                           .col = 7,
                           .width = static_cast<int>(delimited::layout_row_width),
                           .height = 8,
                           .text_attr = screens_.list_attr,
                           .border_attr = screens_.list_attr},
                          list, options);
    // Every end but rows 2 to 8 (row 1, Esc, F1, a paging key) is layout 1.
    switches_ = delimited::layout_switches(result.chosen());
  }

  void decode_items(files::InputFile& catalog) {
    catalog::read_items(catalog, *this);
    if (catalog.error() != 0) {
      if (output_) output_->discard();
      fail_reading({.error = catalog.error()});
    }
  }

  [[noreturn]] void finish() {
    writer_->flush();
    if (!output_->commit()) {
      console_ << "Can't write " + output_name_ + ": " + std::strerror(output_->error()) + "\n";
      program::end_program(program::ExitStatus::write_fault);
    }
    console_ << "\nDone!\n";
    program::error_exit(program::ExitStatus::export_done);
  }

  files::FileSystem& file_system_;
  program::Console& console_;
  delimited::LayoutSwitches switches_;
  const ExportScreens& screens_;
  std::istream& password_input_;
  const bool layout_chosen_;
  bool check_title_in_pass_ = false;
  std::string catalog_name_;
  std::string output_name_;
  std::unique_ptr<files::OutputFile> output_;
  std::optional<delimited::RecordWriter> writer_;
};

}  // namespace

void export_catalog(files::FileSystem& file_system, program::Console& console,
                    const std::string& name, const delimited::LayoutSwitches& switches,
                    const ExportScreens& screens, std::istream& password_input) {
  Export(file_system, console, name, switches, screens, password_input).run();
}

}  // namespace ventax::commands
