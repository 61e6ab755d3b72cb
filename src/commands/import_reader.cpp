/*
 * Chooses and drives the record reader of an import. start_reader settles the input's encoding,
 * then picks a workbook sheet, JSON Lines, the standard reader or the classic reader, each behind
 * ImportRecords. read_sample reads the header row and the first record, starting over while the
 * decoding source asks to decode again; read_record reads each further record. Every status other
 * than a record or the end goes through reader_failure. It turns the status into a Stop with an
 * exit and a message: an interrupt, a reader's refusal with file and line, an unclosed quotation,
 * or the reader's error message with where it happened.
 */
#include "commands/import_reader.h"

#include <map>

#include "commands/failure_voice.h"
#include "delimited/input_encoding.h"
#include "delimited/standard_reader.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/cp437.h"
#include "text/stored_text.h"
#include "text/utf8.h"
#include "workbook/workbook_reader.h"

namespace ventax::commands {

namespace {

// An input of no bytes: the stand-in source of the readers that read no text themselves.
class NoInput final : public files::InputFile {
 public:
  // Reads no bytes and accepts any seek, so a decoding source over it stays empty; the JSON and
  // workbook readers return that source from source() in place of one over the real input.
  std::size_t read(std::span<std::uint8_t>) override { return 0; }
  files::Status seek(std::uint64_t) override { return {}; }
  files::Status status() const override { return {}; }
};

// Adapts a reader class to ImportRecords by forwarding read, rewind and source; its refusal is
// always empty.
template <typename Reader>
class RecordsOf final : public ImportRecords {
 public:
  template <typename... Args>
  explicit RecordsOf(Args&&... args) : reader_(std::forward<Args>(args)...) {}
  delimited::ReadResult read(delimited::FieldTable& table) override { return reader_.read(table); }
  bool rewind() override { return reader_.rewind(); }
  delimited::DecodingSource& source() override { return reader_.source(); }
  const std::string& refusal() const override { return no_refusal_; }
  bool set_aside_first_field() override {
    // Only readers that have set_aside_first_field get the call and report true; for the others
    // the call reports false.
    if constexpr (requires(Reader & reader) { reader.set_aside_first_field(); }) {
      reader_.set_aside_first_field();
      return true;
    }
    return false;
  }

 private:
  Reader reader_;
  std::string no_refusal_;
};

// JSON Lines as the import reads records: the header first, then an item per record in the
// standard field order. A refusal ends reading as a failed input, its reason kept. The decoding
// source is a stand-in over no bytes (JSON is UTF-8 and is decoded by its reader).
class JsonRecords final : public ImportRecords {
 public:
  // Members the reader skips are told through `losses`.
  JsonRecords(files::InputFile& input, delimited::ReadLosses& losses)
      : input_(input),
        reader_(std::in_place, input),
        stand_in_(no_input_, {}, 16),
        losses_(losses) {}

  delimited::ReadResult header(delimited::JsonHeader& header) {
    delimited::JsonRead read = reader_->read_header(header);
    if (read.status == delimited::JsonStatus::end) {
      empty_ = true;
      read = {delimited::JsonStatus::refused, 1, "no header line: the file is empty"};
    }
    if (read.status == delimited::JsonStatus::read) {
      // Only a header that was read is kept and has its losses noted; a refusal keeps nothing.
      keep(header);
      note(read.line, header.unknown_members, header.replaced);
    }
    return result_of(read);
  }
  // An item; the header lines of an export of several catalogs before it are kept.
  delimited::ReadResult read(delimited::FieldTable& table) override {
    delimited::JsonItem item;
    delimited::JsonHeader next;
    // Header lines are absorbed inside the loop, so the caller only ever gets an item, the end or
    // a failure.
    for (;;) {
      const delimited::JsonRead read = reader_->read_item_or_header(item, next);
      if (read.status == delimited::JsonStatus::header) {
        // A header after items is accepted only once an earlier item named its catalog. Two items
        // without a catalog followed by a header are refused at that header's line.
        if (items_ && !several_) {
          refusal_ = "a second header line, but the items before it name no catalog";
          return {delimited::ReadStatus::input_failed, read.line};
        }
        keep(next);
        note(read.line, next.unknown_members, next.replaced);
        continue;
      }
      if (read.status == delimited::JsonStatus::read) {
        ++items_;
        // several_ stays true once any item has named its catalog.
        several_ = several_ || !item.catalog.empty();
        delimited::fill_fields(item, table);
        // The catalog name goes in code page 437, the same form as the keys of headers_, so
        // json_header can find that catalog's header.
        table.set_aside = cp437_name(item.catalog);
        note(read.line, item.unknown_members, item.replaced);
      }
      return result_of(read);
    }
  }
  const delimited::JsonHeader* json_header(const std::string& catalog) const override {
    const auto found = headers_.find(catalog);
    return found == headers_.end() ? nullptr : &found->second;
  }
  bool rewind() override {
    // Starts a new reader at the first byte and clears the item count, replacement places and
    // losses, so a second pass does not report them twice. The rewind succeeds only if the header
    // reads as a record again.
    if (!input_.seek(0).ok()) return false;
    reader_.emplace(input_);
    items_ = 0;
    replaced_.clear();
    replaced_count_ = 0;
    losses_.clear();
    delimited::JsonHeader ignored;
    return header(ignored).status == delimited::ReadStatus::record;
  }
  std::vector<std::string> fault_lines(const std::string& file_name) override {
    std::vector<std::string> lines;
    for (const std::string& place : replaced_) lines.push_back(file_name + ":" + place);
    // Only faults_kept places are listed and the rest are counted: 12 replaced with 10 kept adds
    // "2 more such places".
    if (replaced_count_ > replaced_.size()) {
      const std::uint64_t more = replaced_count_ - replaced_.size();
      lines.push_back(file_name + ": " + std::to_string(more) +
                      (more == 1 ? " more such place" : " more such places"));
    }
    return lines;
  }
  delimited::DecodingSource& source() override { return stand_in_; }
  const std::string& refusal() const override { return refusal_; }
  // The header was not there: the input holds nothing.
  bool empty() const { return empty_; }

 private:
  // A catalog's name as the field table holds text: code page 437.
  static std::string cp437_name(const std::string& utf8) {
    // Text that is not valid UTF-8 is kept as it is.
    return text::is_utf8(utf8) ? text::to_cp437(utf8, text::Cp437Bytes::text) : utf8;
  }
  void keep(const delimited::JsonHeader& header) {
    // A later header of the same catalog replaces the earlier one.
    headers_.insert_or_assign(cp437_name(header.catalog), header);
  }
  void note(std::uint64_t line, const std::vector<std::string>& unknown,
            const std::vector<delimited::JsonReplaced>& replaced) {
    for (const std::string& name : unknown)
      losses_.note({delimited::ReadLoss::unknown_member, line, 0, 0, name});
    for (const delimited::JsonReplaced& place : replaced) {
      ++replaced_count_;
      // Every replacement is counted, but only the first faults_kept are kept as lines.
      if (replaced_.size() < delimited::DecodingSource::faults_kept) {
        replaced_.push_back(std::to_string(line) + ":" + std::to_string(place.column) + ": " +
                            text::replacement_message(place.replacement));
      }
    }
  }

  // A refusal keeps its reason for reader_failure. A header, which read() absorbs before it gets
  // here, or an input failure becomes a failed input with no reason of its own.
  delimited::ReadResult result_of(const delimited::JsonRead& read) {
    switch (read.status) {
      case delimited::JsonStatus::read: return {delimited::ReadStatus::record, read.line};
      case delimited::JsonStatus::end: return {delimited::ReadStatus::end, read.line};
      case delimited::JsonStatus::refused: refusal_ = read.reason; break;
      case delimited::JsonStatus::header:
      case delimited::JsonStatus::input_failed: break;
    }
    return {delimited::ReadStatus::input_failed, read.line};
  }

  files::InputFile& input_;
  std::optional<delimited::JsonLinesReader> reader_;
  NoInput no_input_;
  delimited::DecodingSource stand_in_;
  std::string refusal_;
  bool empty_ = false;
  std::uint64_t items_ = 0;                               // read since the start
  bool several_ = false;                                  // an item named its catalog
  std::map<std::string, delimited::JsonHeader> headers_;  // by catalog name, code page 437
  delimited::ReadLosses& losses_;
  std::vector<std::string> replaced_;
  std::uint64_t replaced_count_ = 0;
};

// One sheet of a workbook as the import reads records: its rows, the first of them the names.
// The price column is the one the names call "price", else the one the marks give P. Cells
// taken as their shown value and characters with no code page 437 form are the reader's
// faults; a workbook refused or unreadable ends reading as a failed input, its reason kept.
class WorkbookSheetRecords final : public ImportRecords {
 public:
  WorkbookSheetRecords(files::InputFile& input, const ImportOptions& options)
      : reader_(input), options_(options), stand_in_(no_input_, {}, 16) {}

  files::Status open() {
    files::Status status = reader_.open();
    // A sheet index past the workbook's sheets becomes a read fault with its own message, before
    // start_sheet is tried.
    if (status.ok() && options_.sheet >= reader_.sheets().size())
      status = files::Status::read_fault("the workbook has no sheet");
    if (status.ok()) status = reader_.start_sheet(options_.sheet);
    // The reason of any failure is kept as the refusal, so reader_failure says it with the file
    // and line.
    if (!status.ok()) refusal_ = status.message();
    return status;
  }
  const workbook::WorkbookSheet& sheet() const { return reader_.sheets()[options_.sheet]; }

  delimited::ReadResult read(delimited::FieldTable& table) override {
    const workbook::RowRead row = reader_.read(table);
    // The failure's reason comes from the reader's status and is told at the row where it stopped.
    if (row.status == workbook::RowStatus::failed) {
      refusal_ = reader_.status().message();
      return {delimited::ReadStatus::input_failed, row.row};
    }
    if (row.status == workbook::RowStatus::end) return {delimited::ReadStatus::end, row.row};
    // On the first row only, which holds the names, the price column is chosen: the option's
    // field, unless a name reads as P. If several names read as P, the last wins; for example, P
    // at index 2 sets column 2.
    if (first_) {
      first_ = false;
      std::optional<int> price = options_.price_field;
      const delimited::HeaderMarks names = delimited::marks_from_header(table);
      for (std::size_t field = 0; field < names.marks.size(); ++field)
        if (names.marks[field] == "P") price = static_cast<int>(field);
      reader_.set_price_column(price);
    }
    return {delimited::ReadStatus::record, row.row};
  }
  bool rewind() override {
    // Resetting first_ makes the price column be chosen again from the names row on the next pass.
    first_ = true;
    return reader_.start_sheet(options_.sheet).ok();
  }
  delimited::DecodingSource& source() override { return stand_in_; }
  const std::string& refusal() const override { return refusal_; }
  std::vector<std::string> fault_lines(const std::string& file_name) override {
    std::vector<std::string> lines;
    for (const workbook::CellNote& note : reader_.notes())
      lines.push_back(file_name + ":" + note.sheet + "!" + note.cell + ": " + note.what);
    // Notes beyond those kept are only counted, as "... and N more cells".
    if (reader_.note_count() > reader_.notes().size())
      lines.push_back("... and " + std::to_string(reader_.note_count() - reader_.notes().size()) +
                      " more cells");
    return lines;
  }

 private:
  workbook::WorkbookReader reader_;
  const ImportOptions& options_;
  NoInput no_input_;
  delimited::DecodingSource stand_in_;
  std::string refusal_;
  bool first_ = true;
};

constexpr delimited::ReadResult input_failed{delimited::ReadStatus::input_failed, 0};

StartedReader start_workbook(files::InputFile& input, const ImportOptions& options,
                             const std::string& file_name) {
  StartedReader started;
  auto records = std::make_unique<WorkbookSheetRecords>(input, options);
  if (!records->open().ok()) {
    started.stop = reader_failure({delimited::ReadStatus::input_failed, 1}, records.get(), input,
                                  options, file_name);
    return started;
  }
  // The sheet's catalog title, when it has one, becomes the header's title.
  if (records->sheet().catalog) started.header.title = records->sheet().catalog->title;
  started.records = std::move(records);
  return started;
}

StartedReader start_json(files::InputFile& input, const ImportOptions& options,
                         const std::string& file_name, bool script, delimited::ReadLosses& losses) {
  StartedReader started;
  auto json = std::make_unique<JsonRecords>(input, losses);
  // The input is read again from byte 0 before the header, wherever start_input left it.
  if (!input.seek(0).ok()) {
    started.stop = reader_failure(input_failed, json.get(), input, options, file_name);
    return started;
  }
  if (const delimited::ReadResult read = json->header(started.header);
      read.status != delimited::ReadStatus::record) {
    if (script && json->empty()) {
      std::string line = failure_line(Failure::no_records, file_name);
      started.stop = Stop{program::plain_end(failure_status(Failure::no_records)), line, true};
    } else {
      started.stop = reader_failure(read, json.get(), input, options, file_name);
    }
  }
  started.records = std::move(json);
  return started;
}

}  // namespace

StartedReader start_reader(files::InputFile& input, const ImportOptions& options,
                           const std::string& file_name, bool script,
                           delimited::ReadLosses& losses) {
  // Spreadsheets that do not write UTF-8 mostly write Windows-1252; the classic form is code
  // page 437 as the catalog texts are.
  const delimited::InputEncoding encoding = delimited::start_input(
      input, options.encoding,
      options.csv ? delimited::Charset::windows1252 : delimited::Charset::cp437);
  StartedReader started;
  // If the input failed while its encoding was being settled, the import stops before any reader
  // is built.
  if (!input.status().ok()) {
    started.stop = reader_failure(input_failed, nullptr, input, options, file_name);
  } else if (options.xlsx) {
    started = start_workbook(input, options, file_name);
  } else if (options.json) {
    started = start_json(input, options, file_name, script, losses);
  } else if (options.csv) {
    started.records =
        std::make_unique<RecordsOf<delimited::StandardReader>>(input, encoding, options.delimiter);
  } else {
    started.records = std::make_unique<RecordsOf<delimited::RecordReader>>(input, encoding);
  }
  return started;
}

StepEnd read_record(ImportRecords& records, files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name, delimited::FieldTable& table,
                    delimited::ReadResult& result) {
  // A record and the end both pass through; every other status becomes a Stop through
  // reader_failure.
  result = records.read(table);
  if (result.status == delimited::ReadStatus::record || result.status == delimited::ReadStatus::end)
    return std::nullopt;
  return reader_failure(result, &records, input, options, file_name);
}

StepEnd read_sample(ImportRecords& records, files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name, delimited::FieldTable& sample,
                    std::optional<delimited::FieldTable>& names) {
  for (;;) {
    delimited::ReadResult first;
    // A header row is read only with --csv and --header, into names.
    if (options.csv && options.header) {
      names.emplace();
      if (StepEnd stop = read_record(records, input, options, file_name, *names, first))
        return stop;
      // An input with no records leaves empty names and an empty sample, not a stop.
      if (first.status == delimited::ReadStatus::end) names.emplace();
    }
    if (StepEnd stop = read_record(records, input, options, file_name, sample, first)) return stop;
    if (first.status == delimited::ReadStatus::end) sample = delimited::FieldTable{};
    // When the source must decode again (UTF-8 mixed with other bytes), the records are rewound
    // and the header and sample are read anew.
    if (!records.source().needs_restart()) return std::nullopt;
    if (!records.rewind()) return reader_failure(input_failed, &records, input, options, file_name);
  }
}

Stop reader_failure(const delimited::ReadResult& result, const ImportRecords* records,
                    const files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name) {
  // An interrupted input ends as an interrupt with no message, before any other cause is looked
  // at.
  if (input.status().code() == files::Status::Code::stopped) return {program::interrupt_end(), {}};
  const program::ProgramExit database_error =
      program::plain_end(program::ExitStatus::database_error);
  // A reader's refusal comes before the status and reads "FILE:LINE: reason".
  if (records != nullptr && !records->refusal().empty()) {
    return {database_error,
            file_name + ":" + std::to_string(result.line) + ": " + records->refusal() + "\n", true};
  }
  // This wording applies only with --csv; the classic reader's unclosed quotation takes the
  // general path below.
  if (options.csv && result.status == delimited::ReadStatus::unclosed_quotation) {
    return {database_error,
            file_name + ":" + std::to_string(result.line) +
                ": a quoted field is not closed before the end of the file\n",
            true};
  }
  // The message of the error exit, then where the record stands.
  std::string message(reader_error_message(result.status));
  // A failed input adds a line saying the file can't be read; every other error adds where its
  // record stands.
  if (result.status == delimited::ReadStatus::input_failed) {
    message += '\n';
    message += files::cant_read(file_name, input.status().error(), "it can't be read again");
    message += ".\n";
  } else {
    message += error_location(result.line, file_name);
  }
  return {program::plain_end(reader_exit_status(result.status)), message};
}

// Errors map to their exit statuses; a record and the end are not errors and map to success.
program::ExitStatus reader_exit_status(delimited::ReadStatus status) {
  switch (status) {
    case delimited::ReadStatus::too_many_fields: return program::ExitStatus::too_many_fields;
    case delimited::ReadStatus::unclosed_quotation:
    case delimited::ReadStatus::input_failed: return program::ExitStatus::database_error;
    case delimited::ReadStatus::record:
    case delimited::ReadStatus::end: break;
  }
  return program::ExitStatus::success;
}

// Follows the same pairing as reader_exit_status and returns an empty view for the two statuses
// that are not errors.
std::string_view reader_error_message(delimited::ReadStatus status) {
  switch (status) {
    case delimited::ReadStatus::too_many_fields:
      return program::error_message(program::ExitStatus::too_many_fields);
    case delimited::ReadStatus::unclosed_quotation:
    case delimited::ReadStatus::input_failed:
      return program::error_message(program::ExitStatus::database_error);
    case delimited::ReadStatus::record:
    case delimited::ReadStatus::end: break;
  }
  return {};
}

std::string error_location(std::uint64_t line, std::string_view file_name) {
  std::string text = "\nLine " + std::to_string(line) + " of ";
  text += file_name;
  text += ".\n";
  return text;
}

}  // namespace ventax::commands
