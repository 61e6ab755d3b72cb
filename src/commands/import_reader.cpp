#include "commands/import_reader.h"

#include "commands/failure_voice.h"
#include "delimited/input_encoding.h"
#include "delimited/standard_reader.h"
#include "program/interrupt.h"
#include "program/program_exit.h"
#include "text/stored_text.h"

namespace ventax::commands {

namespace {

template <typename Reader>
class RecordsOf final : public ImportRecords {
 public:
  template <typename... Args>
  explicit RecordsOf(Args&&... args) : reader_(std::forward<Args>(args)...) {}
  delimited::ReadResult read(delimited::FieldTable& table) override { return reader_.read(table); }
  bool rewind() override { return reader_.rewind(); }
  delimited::DecodingSource& source() override { return reader_.source(); }
  const std::string& refusal() const override { return no_refusal_; }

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
    if (read.status == delimited::JsonStatus::read)
      note(read.line, header.unknown_members, header.replaced);
    return result_of(read);
  }
  delimited::ReadResult read(delimited::FieldTable& table) override {
    delimited::JsonItem item;
    const delimited::JsonRead read = reader_->read_item(item);
    if (read.status == delimited::JsonStatus::read) {
      delimited::fill_fields(item, table);
      note(read.line, item.unknown_members, item.replaced);
    }
    return result_of(read);
  }
  bool rewind() override {
    if (!input_.seek(0).ok()) return false;
    reader_.emplace(input_);
    replaced_.clear();
    replaced_count_ = 0;
    losses_.clear();
    delimited::JsonHeader ignored;
    return header(ignored).status == delimited::ReadStatus::record;
  }
  std::vector<std::string> fault_lines(const std::string& file_name) override {
    std::vector<std::string> lines;
    for (const std::string& place : replaced_) lines.push_back(file_name + ":" + place);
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
  class NoInput final : public files::InputFile {
   public:
    std::size_t read(std::span<std::uint8_t>) override { return 0; }
    files::Status seek(std::uint64_t) override { return {}; }
    files::Status status() const override { return {}; }
  };

  void note(std::uint64_t line, const std::vector<std::string>& unknown,
            const std::vector<delimited::JsonReplaced>& replaced) {
    for (const std::string& name : unknown)
      losses_.note({delimited::ReadLoss::unknown_member, line, 0, 0, name});
    for (const delimited::JsonReplaced& place : replaced) {
      ++replaced_count_;
      if (replaced_.size() < delimited::DecodingSource::faults_kept) {
        replaced_.push_back(std::to_string(line) + ":" + std::to_string(place.column) + ": " +
                            text::replacement_message(place.replacement));
      }
    }
  }

  delimited::ReadResult result_of(const delimited::JsonRead& read) {
    switch (read.status) {
      case delimited::JsonStatus::read: return {delimited::ReadStatus::record, read.line};
      case delimited::JsonStatus::end: return {delimited::ReadStatus::end, read.line};
      case delimited::JsonStatus::refused: refusal_ = read.reason; break;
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
  delimited::ReadLosses& losses_;
  std::vector<std::string> replaced_;
  std::uint64_t replaced_count_ = 0;
};

constexpr delimited::ReadResult input_failed{delimited::ReadStatus::input_failed, 0};

StartedReader start_json(files::InputFile& input, const ImportOptions& options,
                         const std::string& file_name, bool script, delimited::ReadLosses& losses) {
  StartedReader started;
  auto json = std::make_unique<JsonRecords>(input, losses);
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
  if (!input.status().ok()) {
    started.stop = reader_failure(input_failed, nullptr, input, options, file_name);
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
    if (options.csv && options.header) {
      names.emplace();
      if (StepEnd stop = read_record(records, input, options, file_name, *names, first))
        return stop;
      if (first.status == delimited::ReadStatus::end) names.emplace();
    }
    if (StepEnd stop = read_record(records, input, options, file_name, sample, first)) return stop;
    if (first.status == delimited::ReadStatus::end) sample = delimited::FieldTable{};
    if (!records.source().needs_restart()) return std::nullopt;
    if (!records.rewind()) return reader_failure(input_failed, &records, input, options, file_name);
  }
}

Stop reader_failure(const delimited::ReadResult& result, const ImportRecords* records,
                    const files::InputFile& input, const ImportOptions& options,
                    const std::string& file_name) {
  if (input.status().code() == files::Status::Code::stopped) return {program::interrupt_end(), {}};
  const program::ProgramExit database_error =
      program::plain_end(program::ExitStatus::database_error);
  if (records != nullptr && !records->refusal().empty()) {
    return {database_error,
            file_name + ":" + std::to_string(result.line) + ": " + records->refusal() + "\n", true};
  }
  if (options.csv && result.status == delimited::ReadStatus::unclosed_quotation) {
    return {database_error,
            file_name + ":" + std::to_string(result.line) +
                ": a quoted field is not closed before the end of the file\n",
            true};
  }
  // The message of the error exit, then where the record stands.
  std::string message(reader_error_message(result.status));
  if (result.status == delimited::ReadStatus::input_failed) {
    message += '\n';
    message += files::cant_read(file_name, input.status().error(), "it can't be read again");
    message += ".\n";
  } else {
    message += error_location(result.line, file_name);
  }
  return {program::plain_end(reader_exit_status(result.status)), message};
}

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
