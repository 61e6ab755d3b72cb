// The import's reader: the classic reader, standard CSV or JSON Lines, as one kind of record
// source; its first records; and how a reader error stops the import.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_end.h"
#include "commands/import_command.h"
#include "delimited/decoding_source.h"
#include "delimited/field_table.h"
#include "delimited/json_lines_reader.h"
#include "delimited/read_losses.h"
#include "delimited/record_reader.h"
#include "files/file_system.h"
#include "program/exit_status.h"

namespace ventax::commands {

// The readers as the import uses them.
class ImportRecords {
 public:
  virtual ~ImportRecords() = default;
  virtual delimited::ReadResult read(delimited::FieldTable& table) = 0;
  virtual bool rewind() = 0;
  virtual delimited::DecodingSource& source() = 0;
  // Why a JSON line was refused; empty for the other readers and for other failures.
  virtual const std::string& refusal() const = 0;
  // "FILE:LINE:COLUMN: ..." for the first places the input could not be taken as it stands,
  // then a count of the rest (the decoding source's, or the JSON reader's replaced characters).
  // Reads the input again: rewind before reading records.
  virtual std::vector<std::string> fault_lines(const std::string& file_name) {
    return source().fault_lines(file_name);
  }
};

// The reader the options ask for over `input`, started (JSON Lines: its header read into
// `header`), or how the import stops: a reader error, or for the script face a JSON file
// without a header line (no records). JSON members the reader skips are noted in `losses`.
struct StartedReader {
  std::unique_ptr<ImportRecords> records;
  delimited::JsonHeader header;
  StepEnd stop;
};
StartedReader start_reader(files::InputFile& input, const ImportOptions& options,
                           const std::string& file_name, bool script,
                           delimited::ReadLosses& losses);

// The first record, and with --csv --header the header row before it (`names`); an empty file
// gives one empty field. An input that must be read again in another charset is read again.
StepEnd read_sample(ImportRecords& records, files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name, delimited::FieldTable& sample,
                    std::optional<delimited::FieldTable>& names);

// Reads the next record into `table`; a stop for a reader error.
StepEnd read_record(ImportRecords& records, files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name, delimited::FieldTable& table,
                    delimited::ReadResult& result);

// How a reader error stops the import: the error exit's message and the record's line on the
// console (9 for too many fields, 10 for the others); a JSON refusal or an unclosed quotation
// mark of standard CSV as "FILE:LINE: reason" on standard error, status 10; an interrupt as
// the signal's end.
Stop reader_failure(const delimited::ReadResult& result, const ImportRecords* records,
                    const files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name);

// The exit status of a reader error (9 for too_many_fields, 10 for the others); 0 for record
// and end.
program::ExitStatus reader_exit_status(delimited::ReadStatus status);
// The error exit's message of a reader error; empty for record and end.
std::string_view reader_error_message(delimited::ReadStatus status);
// The line that follows the message so that the user can find the record:
// "\nLine 1234 of LAMPS.ASC.\n".
std::string error_location(std::uint64_t line, std::string_view file_name);

}  // namespace ventax::commands
