#include "commands/export_command.h"

#include <istream>
#include <optional>
#include <vector>

#include "catalog/item_reader.h"
#include "catalog/title_line.h"
#include "commands/catalog_input.h"
#include "commands/expander_window.h"
#include "commands/export_items.h"
#include "commands/export_layout.h"
#include "commands/export_naming.h"
#include "commands/export_replace.h"
#include "commands/loss_summary.h"
#include "commands/output_target.h"
#include "commands/progress_bar.h"
#include "program/interrupt.h"

namespace ventax::commands {

namespace {

using catalog::Flow;

// What every step of an export works with.
struct ExportRun {
  files::FileSystem& file_system;
  program::Console& console;
  std::ostream& errors;
  const Face& face;
  const ExportOptions& options;
  const ExportScreens& screens;
  std::istream& password_input;
  std::optional<ProgressBar> bar;  // the pass over the items
  std::optional<LossSummary> losses;
  std::optional<ExportWorkbook> workbook;  // the workbook form's one workbook

  // The long forms say a missing or unreadable catalog in the one voice.
  CatalogInput catalog(const std::string& name) const {
    return {file_system, console, name,
            face.gnu_statuses() ? CatalogFailureEnd::plain : CatalogFailureEnd::error_exit};
  }
  // The report of what the catalog's items lose, started afresh. It goes to the error stream,
  // after the screen is given back and the progress bar wiped.
  delimited::LossReport* start_losses(const std::string& catalog_name) {
    losses.emplace(errors, catalog_name, "item", options.verbose, [this] {
      if (screens.display != nullptr) screens.display->shut_down();
      if (bar) bar->wipe();
    });
    return &losses->report();
  }
  // Tells the summary; a report that can't be written stops the export with status 6.
  StepEnd tell_losses() {
    if (!losses || losses->finish()) return std::nullopt;
    return Stop{program::plain_end(program::ExitStatus::write_fault),
                "Can't write the report of what the export loses\n"};
  }
};

// Takes bytes and keeps none: the checking pass of an export of several catalogs.
class NoSink final : public files::ByteSink {
 public:
  void write(std::span<const std::uint8_t>) override {}
};

// The first pass with screens: the title line is kept, the progress marks are drawn.
class TitleAndMarks final : public catalog::LineHandler {
 public:
  explicit TitleAndMarks(ExpanderWindow& window) : window_(window) {}
  Flow line_part(std::string_view part) override {
    if (in_title_) title.feed(part);
    return Flow::go_on;
  }
  Flow line_end(bool) override {
    in_title_ = false;
    return Flow::go_on;
  }
  Flow progress_mark() override {
    if (program::pending_signal() != 0) return Flow::stop;
    window_.mark();
    return Flow::go_on;
  }

  catalog::StoredTitleLine title;

 private:
  ExpanderWindow& window_;
  bool in_title_ = true;
};

// Decodes the whole catalog under the progress window; its title line, or how the export stops.
StepEnd first_pass_with_window(ExportRun& run, CatalogInput& catalog,
                               catalog::StoredTitleLine& title) {
  std::optional<ExpanderWindow> window =
      ExpanderWindow::open(*run.screens.display, run.screens.progress_attr);
  if (!window) return Stop{program::plain_end(program::ExitStatus::failure), {}};
  files::OpenedFile opened = catalog.try_open();
  if (!opened.file) {
    if (opened.status.missing()) {
      window->report_missing(catalog.name());
      return Stop{program::error_end(program::ExitStatus::missing_catalog), {}};
    }
    window->close();
    return catalog.reading_failure(opened.status);
  }
  TitleAndMarks handler(*window);
  catalog::expand_lines(*opened.file, handler);
  window->close();
  if (program::pending_signal() != 0) return Stop{program::interrupt_end(), {}};
  title = handler.title;
  return catalog.check_read(*opened.file);
}

// Starts the output of `target`: "Can't open NAME." (status 1), or for the long form the
// output's own failure.
StepEnd start_output(ExportRun& run, const ExportTarget& target,
                     std::optional<OutputTarget>& output) {
  output.emplace(run.file_system, target.path);
  if (output->started()) return std::nullopt;
  if (run.face.gnu_statuses()) return output->start_failure();
  return Stop{program::plain_end(program::ExitStatus::failure),
              "Can't open " + target.shown + ".\n"};
}

// Starts the workbook when the form is one: "Can't write NAME: reason" (status 6) when its
// scratch directory can't be made.
StepEnd start_workbook(ExportRun& run, const ExportForm& form, const std::string& shown) {
  if (!form.workbook || run.workbook) return std::nullopt;
  run.workbook.emplace();
  if (files::Status started = run.workbook->start(form.switches.one_description_field);
      !started.ok()) {
    return Stop{program::plain_end(program::ExitStatus::write_fault),
                files::cant_write(shown, started) + "\n"};
  }
  return std::nullopt;
}

// Writes the workbook into the output; the output is dropped when that fails.
StepEnd finish_workbook(ExportRun& run, OutputTarget& output) {
  if (!run.workbook) return std::nullopt;
  if (files::Status written = run.workbook->finish(run.file_system, output.sink()); !written.ok()) {
    output.discard();
    return Stop{program::plain_end(written.code() == files::Status::Code::limit
                                       ? program::ExitStatus::not_exportable
                                       : program::ExitStatus::write_fault),
                files::cant_write(output.name(), written) + "\n"};
  }
  return std::nullopt;
}

// Decodes the items into `items`; the output is dropped when the export stops.
StepEnd decode_items(ExportRun& run, CatalogInput& catalog, ExportItems& items,
                     OutputTarget* output, const std::string& output_path) {
  CatalogInput::Opened opened = catalog.open();
  if (opened.stop) return opened.stop;
  run.bar.emplace("Exporting " + catalog.name(), opened.file->size().value_or(0),
                  !run.face.is_script() || run.face.quiet() || writes_to_terminal(output_path));
  ProgressSource source(*opened.file, *run.bar);
  catalog::read_items(source, items, /*keep_leading_blanks=*/true,
                      /*keep_control_bytes=*/true);
  run.bar->wipe();
  StepEnd stop = items.stopped();
  if (!stop) stop = catalog.check_read(*opened.file);
  if (stop && output != nullptr) output->discard();
  return stop;
}

// The standard form has no place for a catalog's title and password: the export says once
// which catalogs had them (a note: --quiet drops it).
void tell_catalog_data_left_out(ExportRun& run, const std::string& output_name,
                                const std::vector<std::string>& catalogs) {
  if (catalogs.empty() || run.face.quiet()) return;
  std::string names;
  for (const std::string& name : catalogs) names += (names.empty() ? "" : ", ") + name;
  if (run.screens.display != nullptr) run.screens.display->shut_down();
  if (run.bar) run.bar->wipe();
  run.errors << output_name + ": CSV carries no catalog title or password; those of " + names +
                    " are left out (--json carries the title and the protection)\n";
  run.errors.flush();
}

// Checks the catalog whole, puts the records in place and says so.
CommandEnd finish(ExportRun& run, ExportItems& items, OutputTarget& output, const ExportForm& form,
                  const std::string& catalog_name) {
  if (StepEnd refused = items.check_whole(output.name())) {
    output.discard();
    run.tell_losses();
    return tell(*refused, run.console, run.errors);
  }
  items.finish();
  if (StepEnd failed = finish_workbook(run, output)) return tell(*failed, run.console, run.errors);
  // The report comes before the output takes its place: a loss that can't be told leaves the
  // old file as it was.
  if (StepEnd unwritten = run.tell_losses()) {
    output.discard();
    return tell(*unwritten, run.console, run.errors);
  }
  if (StepEnd failed = output.commit()) return tell(*failed, run.console, run.errors);
  if (form.standard_form && !form.json && !form.workbook && items.has_catalog_data())
    tell_catalog_data_left_out(run, output.name(), {catalog_name});
  if (!run.face.gnu_statuses()) {
    run.console << "\nDone!\n";
    return program::error_end(program::ExitStatus::export_done);
  }
  if (!run.face.quiet()) {
    const std::uint64_t count = items.items();
    run.console << "Exported " + std::to_string(count) + (count == 1 ? " item" : " items") +
                       " to " + output.name() + "\n";
  }
  return program::plain_end(program::ExitStatus::success);
}

// A file in a form other programs read (the standard form, JSON Lines) may hold the user's edits:
// an existing one beside the catalog is replaced only with --force or a yes on the screens. A
// no ends the export as leaving the layout list does, nothing written.
StepEnd consent_to_replace(ExportRun& run, const ExportTarget& target, const ExportForm& form) {
  if (!form.standard_form || run.options.output || run.options.force || !target.exists)
    return std::nullopt;
  if (ask_replace(*run.screens.display, run.screens.list_attr, target.path)) return std::nullopt;
  return Stop{program::error_end(program::ExitStatus::success), {}};
}

// With screens: the progress window's pass, the password, the layout list, then the records
// in a second pass.
CommandEnd export_on_screens(ExportRun& run, CatalogInput& catalog, ExportTarget target) {
  catalog::StoredTitleLine title;
  if (StepEnd stop = first_pass_with_window(run, catalog, title))
    return tell(*stop, run.console, run.errors);
  check_password(title, run.screens.display, run.password_input, run.console);
  ExportForm form = form_asked(run.options);
  if (StepEnd declined = consent_to_replace(run, target, form)) return declined->end;
  std::optional<OutputTarget> output;
  if (StepEnd stop = start_output(run, target, output)) return tell(*stop, run.console, run.errors);
  if (layout_list_wanted(run.options)) {
    const PickedLayout picked = pick_layout(run.screens, run.options);
    if (picked.answer == LayoutAnswer::quit)
      return program::error_end(program::ExitStatus::success);
    form = picked.form;
    if (picked.answer == LayoutAnswer::standard || picked.answer == LayoutAnswer::workbook) {
      // The standard form with its defaults, to NAME.csv (or a workbook, to NAME.xlsx) in place
      // of the NAME.asc started.
      output->discard();
      output.reset();
      target = name_beside(run.file_system, catalog.name(),
                           picked.answer == LayoutAnswer::workbook ? ".xlsx" : ".csv");
      if (StepEnd refused = refuse_output_over_input(run.file_system, target.path, catalog.path()))
        return tell(*refused, run.console, run.errors);
      if (StepEnd declined = consent_to_replace(run, target, form)) return declined->end;
      if (StepEnd stop = start_output(run, target, output))
        return tell(*stop, run.console, run.errors);
    }
  }
  if (StepEnd stop = start_workbook(run, form, target.shown))
    return tell(*stop, run.console, run.errors);
  ExportItems items(catalog.name(), run.options, form, run.start_losses(catalog.name()));
  items.start(make_records(output->sink(), run.options, form, std::nullopt, true,
                           run.workbook ? &*run.workbook : nullptr));
  if (StepEnd stop = decode_items(run, catalog, items, &*output, target.path))
    return tell(*stop, run.console, run.errors);
  return finish(run, items, *output, form, catalog.name());
}

// Without screens, and always for the long form: one pass; the title line comes first, and the
// password is checked and the output started there, before any record.
CommandEnd export_in_one_pass(ExportRun& run, CatalogInput& catalog, const ExportTarget& target) {
  std::optional<OutputTarget> output;
  const ExportForm form = form_asked(run.options);
  const auto at_title = [&](const catalog::StoredTitleLine& title, ExportItems& items) -> StepEnd {
    run.bar->wipe();
    catalog.ask_password(title, run.screens.display, run.password_input, "--export");
    // No window opens after the password's: the terminal is given back before the records,
    // which may go to it (--output=-), and the progress bar.
    if (run.screens.display != nullptr) run.screens.display->shut_down();
    if (StepEnd stop = start_output(run, target, output)) return stop;
    if (StepEnd stop = start_workbook(run, form, target.shown)) return stop;
    items.start(make_records(output->sink(), run.options, form, std::nullopt, true,
                             run.workbook ? &*run.workbook : nullptr));
    return std::nullopt;
  };
  ExportItems items(catalog.name(), run.options, form, run.start_losses(catalog.name()), at_title);
  if (StepEnd stop = decode_items(run, catalog, items, output ? &*output : nullptr, target.path)) {
    if (output) output->discard();
    return tell(*stop, run.console, run.errors);
  }
  return finish(run, items, *output, form, catalog.name());
}

// One catalog of an export of several into one output. The checking pass (`output` null)
// reads the catalog whole, asks its password and keeps what decides it in `password_form`;
// the writing pass writes its records to `output` and refuses a catalog whose password
// changed in between. The count of its items, or how the export stops.
struct PartEnd {
  std::uint64_t items = 0;
  StepEnd stop;
  bool has_catalog_data = false;  // a title or a password
};

PartEnd export_part(ExportRun& run, const std::string& name, OutputTarget* output, bool first,
                    std::string& password_form) {
  CatalogInput catalog = run.catalog(name);
  if (StepEnd refused =
          refuse_output_over_input(run.file_system, *run.options.output, catalog.path()))
    return {0, refused};
  NoSink no_sink;
  files::ByteSink& sink = output != nullptr ? output->sink() : no_sink;
  const ExportForm form = form_asked(run.options);
  const auto at_title = [&](const catalog::StoredTitleLine& title, ExportItems& items) -> StepEnd {
    run.bar->wipe();
    if (output == nullptr) {
      catalog.ask_password(title, run.screens.display, run.password_input, "--export", true);
      password_form = title.check_form();
    } else if (title.check_form() != password_form) {
      return Stop{program::plain_end(program::ExitStatus::not_exportable),
                  "Can't export " + catalog.name() + ": it changed while it was exported\n"};
    }
    if (run.screens.display != nullptr) run.screens.display->shut_down();
    items.start(make_records(sink, run.options, form, catalog_label(catalog.name()),
                             output != nullptr && first,
                             output != nullptr && run.workbook ? &*run.workbook : nullptr));
    return std::nullopt;
  };
  // The writing pass repeats no report: its checking pass made them.
  ExportItems items(catalog.name(), run.options, form,
                    output == nullptr ? run.start_losses(catalog.name()) : nullptr, at_title);
  if (StepEnd stop = decode_items(run, catalog, items, output, *run.options.output))
    return {0, stop};
  const std::string shown = output != nullptr            ? output->name()
                            : *run.options.output == "-" ? "standard output"
                                                         : *run.options.output;
  if (StepEnd refused = items.check_whole(shown)) {
    if (output != nullptr) output->discard();
    if (output == nullptr) run.tell_losses();
    return {0, refused};
  }
  items.finish();
  if (output == nullptr) {
    if (StepEnd unwritten = run.tell_losses()) return {0, unwritten, false};
  }
  return {items.items(), std::nullopt, items.has_catalog_data()};
}

}  // namespace

CommandEnd export_catalog(files::FileSystem& file_system, program::Console& console,
                          const std::string& name, const ExportOptions& options,
                          const ExportScreens& screens, std::istream& password_input,
                          std::ostream& errors, const Face& face) {
  ExportRun run{file_system, console, errors, face, options, screens, password_input, {}, {}, {}};
  CatalogInput catalog = run.catalog(name);
  const ExportTarget target = name_output(file_system, catalog.name(), options);
  if (StepEnd refused = refuse_output_over_input(file_system, target.path, catalog.path()))
    return tell(*refused, console, errors);
  const bool on_screens = screens.display != nullptr && !face.is_script();
  // Without screens a file other programs read is never replaced unasked either.
  if (face.is_script() || (!on_screens && form_asked(options).standard_form)) {
    if (StepEnd refused = refuse_to_replace(target, options))
      return tell(*refused, console, errors);
  }
  if (on_screens) {
    return export_on_screens(run, catalog, target);
  }
  return export_in_one_pass(run, catalog, target);
}

CommandEnd export_catalogs(files::FileSystem& file_system, program::Console& console,
                           const std::vector<std::string>& names, const ExportOptions& options,
                           const ExportScreens& screens, std::istream& password_input,
                           std::ostream& errors, const Face& face) {
  ExportRun run{file_system, console, errors, face, options, screens, password_input, {}, {}, {}};
  // Every catalog is read and checked before anything is written, its password asked in turn:
  // a failure ends the export with nothing written.
  std::vector<std::string> password_forms(names.size());
  std::vector<std::string> with_catalog_data;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const PartEnd part = export_part(run, names[k], nullptr, false, password_forms[k]);
    if (part.stop) return tell(*part.stop, console, errors);
    if (part.has_catalog_data) with_catalog_data.push_back(run.catalog(names[k]).name());
  }
  OutputTarget output(file_system, *options.output);
  if (!output.started()) return tell(output.start_failure(), console, errors);
  if (StepEnd stop = start_workbook(run, form_asked(options), output.name())) {
    output.discard();
    return tell(*stop, console, errors);
  }
  std::uint64_t items = 0;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const PartEnd part = export_part(run, names[k], &output, k == 0, password_forms[k]);
    if (part.stop) return tell(*part.stop, console, errors);
    items += part.items;
  }
  if (StepEnd failed = finish_workbook(run, output)) return tell(*failed, console, errors);
  if (StepEnd failed = output.commit()) return tell(*failed, console, errors);
  if (!options.json && !form_asked(options).workbook)
    tell_catalog_data_left_out(run, output.name(), with_catalog_data);
  if (!face.quiet()) {
    console << "Exported " + std::to_string(items) + (items == 1 ? " item" : " items") + " of " +
                   std::to_string(names.size()) + " catalogs to " + output.name() + "\n";
  }
  return program::plain_end(program::ExitStatus::success);
}

}  // namespace ventax::commands
