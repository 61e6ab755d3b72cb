// The export's workbook (--xlsx): one for all the catalogs of the export, a sheet each, built by
// the workbook writer in a private scratch directory and copied to the output at the end, so
// that standard output and the one-step replacement of a file work as for the other forms.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "delimited/delimited_layout.h"
#include "files/byte_stream.h"
#include "files/file_system.h"
#include "files/scratch_directory.h"
#include "workbook/workbook_writer.h"

namespace ventax::commands {

class ExportWorkbook {
 public:
  // Makes the scratch directory and starts the workbook in it; the failure when it can't.
  files::Status start(bool one_description_field);
  // The records of the next catalog, into a sheet of its own that the first record (or
  // begin_sheet) starts. The stream must not outlive the workbook.
  std::unique_ptr<delimited::RecordStream> sheet();
  // Starts the sheet of a catalog: its name, title (code page 437) and protection.
  void begin_sheet(const std::string& label, const std::string& title, bool is_protected);
  // Writes the workbook and copies it to `sink`; the first failure.
  files::Status finish(files::FileSystem& file_system, files::ByteSink& sink);
  workbook::WorkbookRecords& records() { return *records_; }

 private:
  files::ScratchDirectory scratch_;
  std::unique_ptr<workbook::WorkbookRecords> records_;
};

// Whether the workbook writes a price as a number cell (else as a text cell, which the export
// reports).
bool price_is_number_cell(std::string_view price);

}  // namespace ventax::commands
