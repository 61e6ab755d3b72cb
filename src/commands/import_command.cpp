#include "commands/import_command.h"

#include <array>
#include <ostream>

#include "commands/failure_voice.h"
#include "commands/import_answers.h"
#include "commands/import_items.h"
#include "commands/import_naming.h"
#include "commands/import_reader.h"
#include "commands/import_run.h"
#include "delimited/delimiter_guess.h"
#include "delimited/marks.h"
#include "delimited/standard_form_signs.h"

namespace ventax::commands {

namespace {

// An input without records gives no catalog: nothing is written (status 1).
Stop no_records(ImportRun& run) {
  std::string line = failure_line(Failure::no_records, run.file_name);
  line.pop_back();
  if (run.output) run.output->discard();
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
  // A file of another delimiter shows its signs with it, and is read with it when taken.
  const char delimiter =
      run.options.delimiter_given ? run.options.delimiter : delimited::find_delimiter(head);
  run.answers->found_delimiter(delimiter);
  if (run.context.offer_standard_form) signs = delimited::standard_form_signs(head, delimiter);
  return std::nullopt;
}

// Without --delimiter, standard CSV takes the delimiter of its first line.
StepEnd find_delimiter(ImportRun& run) {
  if (!run.options.csv || run.options.delimiter_given) return std::nullopt;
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
    run.answers = headless_answers(run.context, *headless, run.options, std::move(checked.marks),
                                   checked.last_marked_field);
  } else {
    run.answers = screen_answers(run.context, run.file_name, {});
  }
  ImportFiles files = open_import_files(run.context.file_system, run.context.face, run.file_name,
                                        run.options.force);
  if (files.stop) return files.stop;
  run.input = std::move(files.input);
  run.output_name = std::move(files.output_name);
  if (run.context.face.is_script() && run.input->size() == 0) return no_records(run);
  return start_output(run);
}

// With --header and no --marks: the names of the header row give the marks when they are those
// the standard export writes; otherwise the screens ask.
StepEnd take_marks_from_header(ImportRun& run, const HeadlessImport& headless) {
  if (StepEnd stop =
          read_sample(*run.records, *run.input, run.options, run.file_name, run.sample, run.names))
    return stop;
  delimited::HeaderMarks header;
  if (run.names) {
    header = delimited::marks_from_header(*run.names);
  } else {
    header.problem = "it is read without a header row";
  }
  if (header.marks.empty()) {
    run.answers = screen_answers(run.context, run.file_name, header.problem);
  } else {
    run.answers = headless_answers(run.context, headless, run.options, std::move(header.marks),
                                   run.names->last_field_index);
    run.marked_fields = static_cast<std::size_t>(run.names->last_field_index) + 1;
    run.read_losses.set_marked_fields(run.marked_fields, true);
  }
  return std::nullopt;
}

StepEnd ask_title(ImportRun& run) {
  ImportAnswers::TitleLine title = run.answers->title_line(run.json_title);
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
  const bool title_after_reading = marks_from_header || run.options.json;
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
  run.json_title = started.header.title;
  if (marks_from_header) {
    if (StepEnd stop = take_marks_from_header(run, *headless)) return stop;
  }
  if (title_after_reading) {
    if (StepEnd stop = ask_title(run)) return stop;
  }
  run.output->write_text(run.title_line);
  if (!marks_from_header) {
    if (StepEnd stop = read_sample(*run.records, *run.input, run.options, run.file_name, run.sample,
                                   run.names))
      return stop;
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
    run.output->discard();
    if (StepEnd stop = start_output(run)) return stop;
    run.output->write_text(run.title_line);
  }
  run.input_faults = run.records->fault_lines(run.file_name);
  if (StepEnd refused = refuse_on_report(run)) return refused;
  if (run.context.face.is_script() && run.items == 0) return no_records(run);
  // Every record is written: the catalog text takes its place now, before the last pause.
  if (files::Status committed = run.output->commit(); !committed.ok()) {
    return Stop{program::plain_end(program::ExitStatus::failure),
                files::cant_write(run.output_name, committed) + "\n"};
  }
  run.input.reset();
  return std::nullopt;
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
  if (run.options.csv && !run.options.delimiter_given && run.options.delimiter != ',' &&
      !run.context.face.quiet()) {
    run.answers->tell(run.file_name + ": its fields are separated by " +
                      std::string(delimited::delimiter_name(run.options.delimiter)) +
                      ", found from its first line; --delimiter= names another.");
  }
  if (compress) {
    run.answers->close();
    return run.context.compress(run.output_name);
  }
  return run.answers->success();
}

}  // namespace

CommandEnd run_import(const ImportContext& context, const std::string& file_name,
                      const std::optional<HeadlessImport>& headless, const ImportOptions& options) {
  ImportRun run(context, file_name, options);
  StepEnd stop = open_files(run, headless);
  if (!stop) stop = prepare(run, headless);
  if (!stop) stop = write_catalog_text(run);
  if (!stop) return finish(run);
  // The new text is dropped and an earlier one stays.
  if (run.bar) run.bar->wipe();
  if (run.output) run.output->discard();
  return tell(*stop, context.console, context.errors);
}

}  // namespace ventax::commands
