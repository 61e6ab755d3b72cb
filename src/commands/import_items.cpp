/*
 * Turns each record of an import into one item of catalog text, after map_fields has chosen the
 * marks and which fields they place. write_items rewinds the records, sets aside a header row kept
 * in run.names and any copy of it met later, asks the answers for each record's typed price, and
 * hands the record to write_item. The classic path writes every item and reports what it changed.
 * The standard and JSON path reports a record it can't place whole, and once any problem is
 * reported it writes no further item. refuse_on_report then decides from the report, the input's
 * faults and the read losses whether the import stops and the output is discarded.
 */
#include "commands/import_items.h"

#include <algorithm>

#include "delimited/item_mapping.h"

namespace ventax::commands {

namespace {

// The classic reader's item: every text written, what it changed reported.
void write_classic_item(ImportRun& run, const delimited::FieldTable& record, std::uint64_t line,
                        std::int64_t item_number, std::optional<float> typed_price,
                        std::string& item) {
  // Each record is noted against the sample's last field index, the width of the record the marks
  // were chosen on.
  run.report.note_classic(record, line, run.sample.last_field_index);
  // A price split at a comma is only reported; the item is still written below.
  if (delimited::price_split_at_comma(record, run.marks.map)) run.report.note_split_price(line);
  // append_item adds the item's text to `item` and returns one description for each text it wrote
  // in another form; each becomes a change line of this record.
  for (const std::string& change :
       delimited::append_item(item, record, run.marks.map, item_number, typed_price)) {
    run.report.note_change(line, change);
  }
  // The classic path writes every item, whatever the report already holds.
  run.output->write_text(item);
}

// A problem of the standard form's record: a text no mark takes; nothing, when each has one.
std::optional<std::string> unplaced_text(const ImportRun& run,
                                         const delimited::FieldTable& record) {
  // Stops at the first field that no mark places and that holds text, and numbers it from 1: index
  // 3 is told as "field 4".
  for (int field = 0; field <= record.last_field_index; ++field) {
    if (!run.placed[static_cast<std::size_t>(field)] &&
        !record.fields[static_cast<std::size_t>(field)].empty()) {
      return "field " + std::to_string(field + 1) + " holds text that no mark takes";
    }
  }
  // Text beyond the table's slots can't be placed by any mark, so it is a problem even when every
  // slot is placed.
  if (record.text_past_slots) return "a field past the 15th holds text";
  return std::nullopt;
}

// What reading changed in the record's structure: text in fields past the marks that became
// description lines, a control character that cut a text or a tab that became a blank, an
// empty order number.
void note_structure(ImportRun& run, const delimited::FieldTable& record, std::uint64_t line) {
  using delimited::ReadLoss;
  // record.classic is read only for the classic reader; JSON and --csv leave that check out.
  const bool classic = !run.options.csv && !run.options.json;
  // min keeps the index within the slot_count slots that placed and fields hold.
  const int last = std::min(record.last_field_index, delimited::FieldTable::slot_count - 1);
  // Fields from marked_fields on lie past the marks: with 4 marks the scan starts at index 4,
  // which is field 5.
  const auto first_past = static_cast<int>(run.marked_fields);
  // With no marks the scan does not run, and the break keeps it to one such loss per record, at
  // the first field with text.
  for (int field = first_past; run.marked_fields > 0 && field <= last; ++field) {
    const auto slot = static_cast<std::size_t>(field);
    if (run.placed[slot] && !record.fields[slot].empty()) {
      run.read_losses.note({ReadLoss::more_fields_than_marks, line, field + 1});
      break;
    }
  }
  if (classic && record.classic.control_cut_field != 0) {
    run.read_losses.note({ReadLoss::control_cut, line, record.classic.control_cut_field,
                          static_cast<unsigned char>(record.classic.control_cut_character)});
  }
  // tab_field and control_cut_field hold 0 for none, and otherwise the number that is passed on.
  if (record.tab_field != 0) run.read_losses.note({ReadLoss::tab_as_blank, line, record.tab_field});
  // The map holds the order number's field index from 0, so 1 is added to name it the way the
  // other losses do.
  if (delimited::empty_order_number(record, run.marks.map)) {
    run.read_losses.note(
        {ReadLoss::empty_order_number, line, *run.marks.map[delimited::order_number_entry] + 1});
  }
}

// Whether two records hold the same fields.
bool same_fields(const delimited::FieldTable& a, const delimited::FieldTable& b) {
  // Compares the field count, the last index and the text of every field; write_items uses it to
  // spot a header row repeated inside the data.
  return a.field_count == b.field_count && a.last_field_index == b.last_field_index &&
         a.fields == b.fields;
}

// Builds one record's item in `item`, a buffer reused across records. Clearing it first keeps any
// text of the previous record out, and structure losses are noted for every reader before the
// paths part.
void write_item(ImportRun& run, const delimited::FieldTable& record, std::uint64_t line,
                std::int64_t item_number, std::optional<float> typed_price, std::string& item) {
  item.clear();
  note_structure(run, record, line);
  if (!run.options.csv && !run.options.json) {
    write_classic_item(run, record, line, item_number, typed_price, item);
    return;
  }
  // A record whose text no mark would take is reported, and nothing of it is appended.
  if (std::optional<std::string> problem = unplaced_text(run, record)) {
    run.report.note_problem(line, *problem);
    return;
  }
  // With wrap, long description text goes on in the next lines rather than coming back as a
  // problem.
  const delimited::WholeItem whole = delimited::append_whole_item(
      item, record, run.marks.map, item_number, typed_price, run.options.wrap);
  // A problem from append_whole_item ends the record here, before any of its changes are reported.
  if (!whole.problem.empty()) {
    run.report.note_problem(line, whole.problem);
    return;
  }
  for (const std::string& change : whole.changes) run.report.note_change(line, change);
  // JSON names each description line, so empty lines after the last text are the item's own
  // (the standard form's empty fields there are only the record's width).
  for (int field = record.last_field_index;
       run.options.json && field > 2 && record.fields[static_cast<std::size_t>(field)].empty();
       --field)
    item += "\r\n";
  // After the first problem no further item is written, but later records are still read and their
  // problems reported.
  if (!run.report.has_problems()) run.output->write_text(item);
}

}  // namespace

// The answers choose the marks on the sample record, with the header's names when a header row was
// read. placed then tells, for each field index, whether a mark takes it; unplaced_text and
// note_structure read that.
void map_fields(ImportRun& run) {
  run.marks = run.answers->map_fields(run.sample, run.names ? &*run.names : nullptr);
  run.placed = delimited::placed_fields(run.marks.marks, run.marks.last_field, run.marks.map);
}

ItemsWritten write_items(ImportRun& run) {
  if (!run.records->rewind()) {
    return {false, reader_failure({delimited::ReadStatus::input_failed, 0}, run.records.get(),
                                  *run.input, run.options, run.file_name)};
  }
  run.answers->begin_items();
  delimited::FieldTable record;
  delimited::ReadResult result;
  // The header row is read again here so that it never becomes an item.
  if (run.names) {
    if (StepEnd stop = run.read(record, result)) return {false, stop};
  }
  std::string item;
  std::int64_t item_number = 0;
  // The bar is always created. Its last argument decides whether it draws: only for the script
  // face, when the answers allow it and the face's quiet setting leaves it wanted.
  run.bar.emplace(run.context.errors, run.context.face.is_script() &&
                                          run.answers->progress_bar_allowed() &&
                                          progress_bar_wanted(run.context.face.quiet()));
  // Progress is measured in bytes against the input's size, which is 0 when the size is unknown.
  run.bar->start("Importing " + run.file_name, run.input->size().value_or(0));
  for (;;) {
    run.answers->before_record();
    if (StepEnd stop = run.read(record, result)) return {false, stop};
    // The bar follows the decoding source's byte position, not the record count.
    run.bar->update(run.records->source().position());
    // Tested before the end, so a source that found mixed UTF-8 and other bytes returns again=true
    // at once. run.items is left unset, and the caller reads from the start.
    if (run.records->source().needs_restart()) return {true, std::nullopt};
    if (result.status == delimited::ReadStatus::end) break;
    // Files joined end to end bring their header rows along.
    if (run.names && same_fields(record, *run.names)) {
      run.read_losses.note({delimited::ReadLoss::header_row_again, result.line});
      continue;
    }
    // Every record except a repeated header row takes the next number from 1, including records
    // refused later.
    ++item_number;
    const std::optional<float> typed_price = run.answers->show_item(record, run.marks.map);
    write_item(run, record, result.line, item_number, typed_price, item);
  }
  // The count includes records whose problems kept them from being written.
  run.items = item_number;
  run.bar->wipe();
  return {};
}

// Builds the lines in order: the input's faults first, then the read losses under the file's name,
// then the report's own losses.
std::vector<std::string> loss_lines(const ImportRun& run) {
  std::vector<std::string> lines = run.input_faults;
  for (std::string& line : run.read_losses.lines(run.file_name)) lines.push_back(std::move(line));
  if (run.report.has_losses()) {
    std::vector<std::string> losses = run.report.loss_lines(run.sample.last_field_index);
    lines.insert(lines.end(), losses.begin(), losses.end());
  }
  return lines;
}

StepEnd refuse_on_report(ImportRun& run) {
  std::vector<std::string> lines;
  // Problems refuse the import with or without --strict; losses, input faults and read losses
  // refuse it only with strict.
  if (run.report.has_problems()) {
    lines = run.report.problem_lines();
    lines.push_back("Nothing was written.");
  } else if ((run.report.has_losses() || !run.input_faults.empty() || run.read_losses.any_loss()) &&
             run.options.strict) {
    lines = loss_lines(run);
    lines.push_back("Nothing was written (--strict).");
  } else {
    return std::nullopt;
  }
  // The last page of the echo stays until a key; then the report.
  run.answers->after_items();
  // Discarding drops what was written, so nothing is placed as the catalog text.
  run.output->discard();
  return run.answers->refuse(lines);
}

}  // namespace ventax::commands
