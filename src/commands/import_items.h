// The import's items: an item of catalog text per record, in the form the marks give, with
// what could not be written whole reported.
#pragma once

#include <string>
#include <vector>

#include "commands/command_end.h"
#include "commands/import_run.h"

namespace ventax::commands {

// The marks from the answers, and which fields they place.
void map_fields(ImportRun& run);

// Writes an item per record from the first record on. `again`: the input turned out to mix
// UTF-8 with other bytes and must be read again from its start.
struct ItemsWritten {
  bool again = false;
  StepEnd stop;
};
ItemsWritten write_items(ImportRun& run);

// Records the standard reader can't write whole, and with --strict any loss of the classic
// reader or the encoding, stop the import with nothing written.
StepEnd refuse_on_report(ImportRun& run);

// The places the encoding could not take, then what the classic reader lost.
std::vector<std::string> loss_lines(const ImportRun& run);

}  // namespace ventax::commands
