/*
 * Builds one workbook for a whole export in a private scratch directory and copies it to the
 * output at the end. start makes the directory and opens the shared WorkbookRecords on a file in
 * it. sheet() hands out SheetStream adapters that pass each catalog's records to those shared
 * records. finish closes the records and streams the file to the sink. start must succeed before
 * any other call, since the others dereference records_, which stays null until then.
 */
#include "commands/export_workbook.h"

#include <vector>

namespace ventax::commands {

namespace {

constexpr const char* workbook_name = "export.xlsx";

// Hands the records of one catalog to the shared workbook.
class SheetStream final : public delimited::RecordStream {
 public:
  explicit SheetStream(workbook::WorkbookRecords& records)
      : RecordStream(nullptr), records_(records) {}
  void begin_record(std::string_view order_number, std::string_view description_title,
                    std::string_view price) override {
    records_.begin_record(order_number, description_title, price);
  }
  void description_part(std::string_view text) override { records_.description_part(text); }
  void end_description() override { records_.end_description(); }
  void end_record() override { records_.end_record(); }

 private:
  workbook::WorkbookRecords& records_;
};

}  // namespace

files::Status ExportWorkbook::start(bool one_description_field) {
  // The scratch directory comes first because both the workbook file and the writer's
  // scratch_directory option live in it; on failure records_ is never created.
  if (files::Status made = scratch_.make(); !made.ok()) return made;
  workbook::WorkbookOptions options;
  options.one_description_field = one_description_field;
  options.scratch_directory = scratch_.path();
  records_ = std::make_unique<workbook::WorkbookRecords>(scratch_.file(workbook_name), options);
  // Making the writer can fail without throwing, so its own status is what start reports.
  return records_->status();
}

std::unique_ptr<delimited::RecordStream> ExportWorkbook::sheet() {
  return std::make_unique<SheetStream>(*records_);
}

void ExportWorkbook::begin_sheet(const std::string& label, const std::string& title,
                                 bool is_protected) {
  records_->begin_sheet({label, title, is_protected});
}

files::Status ExportWorkbook::finish(files::FileSystem& file_system, files::ByteSink& sink) {
  // The records are closed before reading back so that the workbook on disk is complete when it is
  // copied.
  if (files::Status closed = records_->close(); !closed.ok()) return closed;
  files::OpenedFile opened = file_system.open_for_reading(scratch_.file(workbook_name));
  if (!opened.file) return files::Status::write_fault("the workbook was not made", opened.status);
  // read returns 0 both at the end and on a failure, so the status check after the loop tells the
  // two apart.
  std::vector<std::uint8_t> buffer(256 * 1024);
  while (const std::size_t got = opened.file->read(buffer))
    sink.write(std::span(buffer.data(), got));
  if (!opened.file->status().ok())
    return files::Status::write_fault("the workbook can't be read back", opened.file->status());
  return {};
}

bool price_is_number_cell(std::string_view price) {
  // An empty price counts as a number cell, so it is never reported as text.
  return price.empty() || workbook::price_cell_form(price).has_value();
}

}  // namespace ventax::commands
