// What the steps of one import share: the files, the reader, the answers, the first record and
// the marks, the report of what was written otherwise, and the count of items.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/import_answers.h"
#include "commands/import_command.h"
#include "commands/import_reader.h"
#include "commands/import_report.h"
#include "commands/progress_bar.h"
#include "delimited/field_table.h"
#include "delimited/marks.h"
#include "delimited/read_losses.h"
#include "files/file_system.h"

namespace ventax::commands {

struct ImportRun {
  ImportRun(const ImportContext& run_context, const std::string& input_name,
            const ImportOptions& asked)
      : context(run_context), file_name(input_name), options(asked), report(input_name) {}

  const ImportContext& context;
  const std::string& file_name;
  ImportOptions options;  // the menu's import may turn to the standard reader
  std::unique_ptr<ImportAnswers> answers;
  std::unique_ptr<files::InputFile> input;
  std::string output_name;
  std::unique_ptr<files::OutputFile> output;
  std::unique_ptr<ImportRecords> records;
  std::string json_title;  // the JSON header's title, code page 437
  std::string title_line;
  std::optional<ProgressBar> bar;
  delimited::FieldTable sample;
  std::optional<delimited::FieldTable> names;  // the header row, with --csv --header
  FieldMarks marks;
  std::array<bool, delimited::field_map_size> placed{};
  ImportReport report;
  delimited::ReadLosses read_losses;      // what reading changed in the records' structure
  std::size_t marked_fields = 0;          // the fields headless marks or the header row name
  std::vector<std::string> input_faults;  // what the encoding could not take as it stands
  std::int64_t items = 0;                 // the items written

  // Reads the next record; a stop for a reader error.
  StepEnd read(delimited::FieldTable& table, delimited::ReadResult& result) {
    return read_record(*records, *input, options, file_name, table, result);
  }
};

}  // namespace ventax::commands
