/*
 * Counts what an import could not carry over whole and turns those counts into report lines.
 * Reading calls the note_ methods once per record. Kind::note, note_problem and note_change each
 * keep a running count and only the first lines or messages, or all of them after name_every_line.
 * loss_lines and problem_lines then add an ellipsis or a "more" line for what was counted but not
 * kept. clear empties every count and list but keeps the file name and the verbose setting.
 */
#include "commands/import_report.h"

namespace ventax::commands {

namespace {

std::string records_and_lines(std::uint64_t records, const std::vector<std::uint64_t>& lines) {
  std::string text = std::to_string(records) + (records == 1 ? " record (line" : " records (lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(lines[i]);
  }
  if (records > lines.size()) text += ", ...";
  return text + ")";
}

}  // namespace

void ImportReport::Kind::note(std::uint64_t line, bool every_line) {
  ++records;
  // Every record is counted, but its line is kept only while fewer than lines_named (5) are held,
  // unless every line was asked for.
  if (every_line || lines.size() < lines_named) lines.push_back(line);
}

void ImportReport::note_classic(const delimited::FieldTable& record, std::uint64_t line,
                                int sample_last_field) {
  // A record counts once as a dropped-fields loss, whether the sixteenth_field flag or a non-empty
  // field past the sample's last index caused it. The loop bound is clamped to the table's last
  // slot.
  bool dropped = record.classic.sixteenth_field;
  const int last = std::min(record.last_field_index, delimited::FieldTable::slot_count - 1);
  for (int field = sample_last_field + 1; field <= last; ++field) {
    if (!record.fields[static_cast<std::size_t>(field)].empty()) dropped = true;
  }
  if (dropped) kinds_[dropped_fields].note(line, every_line_);
  if (record.classic.text_split) kinds_[split_texts].note(line, every_line_);
  if (record.classic.doubled_marks) kinds_[doubled_marks].note(line, every_line_);
  // Doubled marks take precedence, so a record with both flags counts only under doubled_marks and
  // lands in at most one of the two mark kinds.
  if (record.classic.marks_dropped && !record.classic.doubled_marks) {
    kinds_[dropped_marks].note(line, every_line_);
  }
}

void ImportReport::note_split_price(std::uint64_t line) {
  kinds_[split_prices].note(line, every_line_);
}

void ImportReport::note_problem(std::uint64_t line, const std::string& message) {
  ++problem_count_;
  if (every_line_ || problems_.size() < problems_named) {
    problems_.push_back(file_name_ + ":" + std::to_string(line) + ": " + message);
  }
}

void ImportReport::note_change(std::uint64_t line, const std::string& message) {
  ++change_count_;
  // Changes use the problems_named cap (10), not a cap of their own.
  if (every_line_ || changes_.size() < problems_named) {
    changes_.push_back(file_name_ + ":" + std::to_string(line) + ": " + message);
  }
}

// Problems are not losses here; only changes and the classic kinds make this true.
bool ImportReport::has_losses() const {
  if (change_count_ > 0) return true;
  for (const Kind& kind : kinds_) {
    if (kind.records > 0) return true;
  }
  return false;
}

std::vector<std::string> ImportReport::loss_lines(int sample_last_field) const {
  std::vector<std::string> lines = changes_;
  if (change_count_ > changes_.size()) {
    const std::uint64_t more = change_count_ - changes_.size();
    lines.push_back(file_name_ + ": " + std::to_string(more) +
                    (more == 1 ? " more text was" : " more texts were") +
                    " written otherwise than it stands");
  }
  // Lines added after this point are classic losses. Whether any were added decides the --csv
  // hint, which split prices alone never bring.
  const std::size_t classic_start = lines.size();
  const Kind& dropped = kinds_[dropped_fields];
  if (dropped.records > 0) {
    lines.push_back(file_name_ + ": fields past the first record's " +
                    std::to_string(sample_last_field + 1) + " were dropped in " +
                    records_and_lines(dropped.records, dropped.lines));
  }
  const Kind& split = kinds_[split_texts];
  if (split.records > 0) {
    lines.push_back(file_name_ + ": texts over 77 characters went on in the next field in " +
                    records_and_lines(split.records, split.lines));
  }
  const Kind& doubled = kinds_[doubled_marks];
  if (doubled.records > 0) {
    lines.push_back(file_name_ + ": doubled quotation marks (\"\") were dropped in " +
                    records_and_lines(doubled.records, doubled.lines));
  }
  const Kind& marks = kinds_[dropped_marks];
  if (marks.records > 0) {
    lines.push_back(file_name_ + ": quotation marks inside a text were dropped in " +
                    records_and_lines(marks.records, marks.lines));
  }
  // The standard reader takes all of the above whole; a price split at an unquoted comma it
  // splits too, so the hint comes only for the others.
  const bool standard_reader_helps = lines.size() > classic_start;
  const Kind& prices = kinds_[split_prices];
  if (prices.records > 0) {
    lines.push_back(file_name_ + ": prices with a comma outside quotation marks were split into " +
                    "the next field in " + records_and_lines(prices.records, prices.lines));
  }
  if (standard_reader_helps) {
    lines.push_back("Try --csv to read " + file_name_ + " as standard CSV.");
  }
  return lines;
}

std::vector<std::string> ImportReport::problem_lines() const {
  std::vector<std::string> lines = problems_;
  if (problem_count_ > problems_.size()) {
    const std::uint64_t more = problem_count_ - problems_.size();
    lines.push_back(file_name_ + ": " + std::to_string(more) +
                    (more == 1 ? " more record" : " more records") + " can't be written whole");
  }
  return lines;
}

// every_line_ and file_name_ stay as they were.
void ImportReport::clear() {
  kinds_ = {};
  problems_.clear();
  problem_count_ = 0;
  changes_.clear();
  change_count_ = 0;
}

}  // namespace ventax::commands
