#include "commands/import_command.h"

#include <array>
#include <ostream>

#include "commands/failure_voice.h"
#include "commands/import_answers.h"
#include "commands/import_items.h"
#include "commands/import_naming.h"
#include "commands/import_reader.h"
#include "commands/import_run.h"
#include "commands/import_workbook.h"
#include "delimited/delimiter_guess.h"
#include "delimited/marks.h"
#include "delimited/standard_form_signs.h"
#include "files/find_file.h"
#include "text/text.h"
#include "workbook/workbook_reader.h"

namespace ventax::commands {

namespace {

// An input without records gives no catalog: nothing is written (status 1).
Stop no_records(ImportRun& run) {
  std::string line = failure_line(Failure::no_records, run.file_name);
  line.pop_back();
  run.discard();
  return run.answers->no_records(line);
}

StepEnd start_output(ImportRun& run) {
  files::StartedFile output = run.context.file_system.start_replacing(run.output_name);
  if (output.file) {
    run.output = std::move(output.file);
    return std::nullopt;
  }
  run.input.reset();
  return Stop{program::plain_end(program::ExitStatus::failure),
              "Can't open " + run.output_name + ".\n"};
}

// The signs of standard CSV in the input's first bytes, when the menu's import may offer it,
// and the delimiter its first line shows; the input is back at its start afterwards.
StepEnd read_head(ImportRun& run, std::string& head) {
  std::array<std::uint8_t, 4096> bytes{};
  std::size_t length = 0;
  while (length < bytes.size()) {
    const std::size_t got = run.input->read(std::span(bytes).subspan(length));
    if (got == 0) break;
    length += got;
  }
  if (!run.input->seek(0).ok()) {
    return reader_failure({delimited::ReadStatus::input_failed, 0}, nullptr, *run.input,
                          run.options, run.file_name);
  }
  head.assign(reinterpret_cast<const char*>(bytes.data()), length);
  return std::nullopt;
}

StepEnd read_signs(ImportRun& run, delimited::StandardFormSigns& signs) {
  if (run.options.csv || run.options.json) return std::nullopt;
  std::string head;
  if (StepEnd stop = read_head(run, head)) return stop;
  if (run.context.offer_standard_form && workbook::starts_like_workbook(head)) {
    // A workbook is read as one: its first sheet, its first row the names.
    run.options.xlsx = run.options.csv = run.options.header = true;
    return std::nullopt;
  }
  // A file of another delimiter shows its signs with it, and is read with it when taken.
  const char delimiter =
      run.options.delimiter_given ? run.options.delimiter : delimited::find_delimiter(head);
  run.answers->found_delimiter(delimiter);
  if (run.context.offer_standard_form) signs = delimited::standard_form_signs(head, delimiter);
  return std::nullopt;
}

// Without --delimiter, standard CSV takes the delimiter of its first line.
StepEnd find_delimiter(ImportRun& run) {
  if (!run.options.csv || run.options.xlsx || run.options.delimiter_given) return std::nullopt;
  std::string head;
  if (StepEnd stop = read_head(run, head)) return stop;
  run.options.delimiter = delimited::find_delimiter(head);
  return std::nullopt;
}

// Opens the files and checks what the command line answered before anything is read.
StepEnd open_files(ImportRun& run, const std::optional<HeadlessImport>& headless) {
  if (headless) {
    HeadlessMarks checked = check_headless(*headless, run.options);
    if (checked.stop) return checked.stop;
    for (const std::string& note : checked.notes) run.context.errors << note << "\n";
    if (headless->marks && !run.options.json) {
      run.marked_fields = static_cast<std::size_t>(checked.last_marked_field) + 1;
      run.read_losses.set_marked_fields(run.marked_fields, false);
    }
    run.answers = headless_answers(run.context, run.file_name, *headless, run.options,
                                   std::move(checked.marks), checked.last_marked_field);
  } else {
    run.answers = screen_answers(run.context, run.file_name, {});
  }
  ImportFiles files = open_import_files(run.context.file_system, run.context.face, run.file_name,
                                        run.options.force);
  if (files.stop) return files.stop;
  run.input = std::move(files.input);
  run.output_name = std::move(files.output_name);
  if (run.options.output_name) {
    // One catalog of a workbook of several: its own text, under the same replace rules.
    const std::optional<std::string> existing =
        files::existing_name_ignore_case(run.context.file_system, *run.options.output_name);
    if (existing && !run.options.force && run.context.face.is_script()) {
      return Stop{program::plain_end(program::ExitStatus::failure),
                  *existing + " exists; add --force to replace it\n"};
    }
    run.output_name = existing.value_or(*run.options.output_name);
  }
  if (run.context.face.is_script() && run.input->size() == 0) return no_records(run);
  return start_output(run);
}

// A header row whose first name is "catalog", before the standard names, is an export of
// several catalogs into one file: that column is set aside and names each record's catalog,
// and the file is read again from its start.
StepEnd take_catalog_column(ImportRun& run) {
  if (!run.names || run.names->field_count < 2) return std::nullopt;
  std::string first = run.names->fields[0];
  text::trim_blanks(first, text::trim_both);
  if (!text::equals_ignore_case(first, "catalog") || !run.records->set_aside_first_field())
    return std::nullopt;
  if (!run.records->rewind()) {
    return reader_failure({delimited::ReadStatus::input_failed, 0}, run.records.get(), *run.input,
                          run.options, run.file_name);
  }
  run.catalog_column = true;
  // No text of the input's own name: each catalog has its own.
  run.output->discard();
  run.output.reset();
  return read_sample(*run.records, *run.input, run.options, run.file_name, run.sample, run.names);
}

// With --header and no --marks: the names of the header row give the marks when they are those
// the standard export writes; otherwise the screens ask.
StepEnd take_marks_from_header(ImportRun& run, const HeadlessImport& headless) {
  if (StepEnd stop =
          read_sample(*run.records, *run.input, run.options, run.file_name, run.sample, run.names))
    return stop;
  if (StepEnd stop = take_catalog_column(run)) return stop;
  delimited::HeaderMarks header;
  if (run.names) {
    header = delimited::marks_from_header(*run.names);
  } else {
    header.problem = "it is read without a header row";
  }
  if (header.marks.empty()) {
    run.answers = screen_answers(run.context, run.file_name, header.problem);
  } else {
    run.marks_from_header = true;
    run.answers = headless_answers(run.context, run.file_name, headless, run.options,
                                   std::move(header.marks), run.names->last_field_index);
    run.marked_fields = static_cast<std::size_t>(run.names->last_field_index) + 1;
    run.read_losses.set_marked_fields(run.marked_fields, true);
  }
  return std::nullopt;
}

StepEnd ask_title(ImportRun& run) {
  ImportAnswers::TitleLine title = run.answers->title_line(run.json);
  run.title_line = std::move(title.line);
  return title.stop;
}

// The title, the reader and the marks. Without marks, the header row may give them; the first
// records are read before the title window only then. JSON Lines give the title in their
// header.
StepEnd prepare(ImportRun& run, const std::optional<HeadlessImport>& headless) {
  delimited::StandardFormSigns signs;
  if (StepEnd stop = read_signs(run, signs)) return stop;
  const bool marks_from_header = headless && !headless->marks && !run.options.json;
  const bool title_after_reading = marks_from_header || run.options.json || run.options.xlsx;
  if (!title_after_reading) {
    if (StepEnd stop = ask_title(run)) return stop;
    if (signs.any() && run.answers->read_as_standard_form(signs.described())) {
      run.options.csv = true;
      run.options.header = signs.header_row;
    }
  }
  if (StepEnd stop = find_delimiter(run)) return stop;
  StartedReader started = start_reader(*run.input, run.options, run.file_name,
                                       run.context.face.is_script(), run.read_losses);
  if (started.stop) return started.stop;
  run.records = std::move(started.records);
  run.json = {started.header.title, started.header.protected_by_password, 1, {}};
  if (marks_from_header) {
    if (StepEnd stop = take_marks_from_header(run, *headless)) return stop;
  }
  if (title_after_reading) {
    if (StepEnd stop = ask_title(run)) return stop;
  }
  if (run.output) run.output->write_text(run.title_line);
  if (!marks_from_header) {
    if (StepEnd stop = read_sample(*run.records, *run.input, run.options, run.file_name, run.sample,
                                   run.names))
      return stop;
    // JSON Lines whose items name their catalog hold several catalogs.
    if (run.options.json && !run.sample.set_aside.empty()) {
      run.catalog_column = true;
      run.output->discard();
      run.output.reset();
    }
  }
  map_fields(run);
  return std::nullopt;
}

// The items, written whole or refused, and the catalog text put in its place. The input is
// read once; only one that turns out to mix UTF-8 with other bytes is read again, in the
// fallback charset from its start.
StepEnd write_catalog_text(ImportRun& run) {
  for (;;) {
    const ItemsWritten written = write_items(run);
    if (written.stop) return written.stop;
    if (!written.again) break;
    run.report.clear();
    run.read_losses.clear();
    run.discard();
    if (run.catalog_column) {
      run.several.reset();  // started again at each catalog's first record
      continue;
    }
    if (StepEnd stop = start_output(run)) return stop;
    run.output->write_text(run.title_line);
  }
  run.input_faults = run.records->fault_lines(run.file_name);
  if (StepEnd refused = refuse_on_report(run)) return refused;
  if (run.context.face.is_script() && run.items == 0) return no_records(run);
  // Every record is written: the catalog text takes its place now, before the last pause.
  if (run.several) {
    if (StepEnd stop = run.several->commit()) return stop;
  } else if (files::Status committed = run.output->commit(); !committed.ok()) {
    return Stop{program::plain_end(program::ExitStatus::failure),
                files::cant_write(run.output_name, committed) + "\n"};
  }
  run.input.reset();
  return std::nullopt;
}

// The catalog texts written: the one, or one per catalog.
std::vector<std::string> text_names(const ImportRun& run) {
  if (run.several) return run.several->names();
  return {run.output_name};
}

// Compresses each text written in turn, whatever became of the ones before; the end of the
// first that failed, else the last one's.
CommandEnd compress_texts(ImportRun& run) {
  std::optional<CommandEnd> failed;
  CommandEnd end = program::plain_end(program::ExitStatus::success);
  for (const std::string& name : text_names(run)) {
    end = run.context.compress(name);
    if (!end.succeeded() && !failed) failed = end;
  }
  return failed.value_or(end);
}

// The notes after the import, then compression when asked. Losses are told even with
// --quiet: nothing is changed silently; the encoding guess is a note.
CommandEnd finish(ImportRun& run) {
  // The last page of the echo stays until a key, as every page does; the report comes after.
  run.answers->after_items();
  // A report that can't be written fails the import: no loss goes untold.
  if (const std::vector<std::string> lines = loss_lines(run);
      !lines.empty() && !run.answers->tell_losses(lines)) {
    return program::plain_end(program::ExitStatus::write_fault);
  }
  const bool compress = run.answers->compress();
  const delimited::DecodingSource& source = run.records->source();
  if (run.options.csv && source.fell_back() && !run.context.face.quiet()) {
    run.answers->tell(
        run.file_name +
        " is not UTF-8: it was read as Windows-1252; if that is wrong, name its encoding with "
        "--encoding=cp437 (or latin1).");
  }
  // A CSV file with the export's header row is a catalog's export, whose title CSV could not
  // carry.
  if (run.marks_from_header && run.answers->untitled() && !run.context.face.quiet()) {
    for (const std::string& name : text_names(run))
      run.answers->tell(name + " has no title: CSV carries none; give one with --title=TEXT.");
  }
  if (run.options.csv && !run.options.delimiter_given && run.options.delimiter != ',' &&
      !run.context.face.quiet()) {
    run.answers->tell(run.file_name + ": its fields are separated by " +
                      std::string(delimited::delimiter_name(run.options.delimiter)) +
                      ", found from its first line; --delimiter= names another.");
  }
  if (compress) {
    run.answers->close();
    return compress_texts(run);
  }
  return run.answers->success();
}

CommandEnd import_one(const ImportContext& context, const std::string& file_name,
                      const std::optional<HeadlessImport>& headless, const ImportOptions& options) {
  ImportRun run(context, file_name, options);
  if (options.verbose) {
    run.report.name_every_line();
    run.read_losses.keep_all();
  }
  StepEnd stop = open_files(run, headless);
  if (!stop) stop = prepare(run, headless);
  if (!stop) stop = write_catalog_text(run);
  if (!stop) return finish(run);
  // The new text is dropped and an earlier one stays.
  if (run.bar) run.bar->wipe();
  run.discard();
  return tell(*stop, context.console, context.errors);
}

// A workbook: each sheet that holds a catalog is imported in turn, into NAME.txt when there is
// one, else into a text named after each catalog; the first failure ends the import.
CommandEnd import_workbook(const ImportContext& context, const std::string& file_name,
                           const std::optional<HeadlessImport>& headless,
                           const ImportOptions& options) {
  ImportOptions sheet_options = options;
  sheet_options.csv = true;  // mapped as the standard form: whole items or refused
  sheet_options.header = options.header || !headless || !headless->marks;
  if (headless && headless->marks) {
    const std::vector<std::string> marks =
        delimited::split_marks_option(*headless->marks).value_or(std::vector<std::string>{});
    for (std::size_t field = 0; field < marks.size(); ++field)
      if (marks[field] == "P" || marks[field] == "p")
        sheet_options.price_field = static_cast<int>(field);
  }
  const WorkbookCatalogs catalogs = workbook_catalogs(context.file_system, file_name);
  // A protected catalog comes back protected only with the password, which no workbook holds.
  for (std::size_t k = 0; k < catalogs.sheets.size(); ++k) {
    if (!catalogs.is_protected[k] || (headless && !headless->password.empty())) continue;
    if (!headless) continue;  // the screens ask for a password anyway
    return tell(Stop{program::plain_end(program::ExitStatus::failure),
                     "Can't import " + file_name + ": the catalog " + catalogs.names[k] +
                         " was protected by a password, which a workbook does not keep; give "
                         "it with --password=\n"},
                context.console, context.errors);
  }
  if (catalogs.sheets.size() <= 1) {
    if (!catalogs.sheets.empty()) sheet_options.sheet = catalogs.sheets[0];
    return import_one(context, file_name, headless, sheet_options);
  }
  CommandEnd end = program::plain_end(program::ExitStatus::success);
  for (std::size_t k = 0; k < catalogs.sheets.size(); ++k) {
    sheet_options.sheet = catalogs.sheets[k];
    sheet_options.output_name = catalogs.names[k] + ".txt";
    // --password protects again the catalogs that were protected, and only those.
    std::optional<HeadlessImport> answers = headless;
    if (answers && !catalogs.is_protected[k]) answers->password.clear();
    end = import_one(context, file_name, answers, sheet_options);
    if (!end.succeeded()) return end;
  }
  return end;
}

}  // namespace

CommandEnd run_import(const ImportContext& context, const std::string& file_name,
                      const std::optional<HeadlessImport>& headless, const ImportOptions& options) {
  if (options.xlsx) return import_workbook(context, file_name, headless, options);
  return import_one(context, file_name, headless, options);
}

}  // namespace ventax::commands
