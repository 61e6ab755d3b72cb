// Where the compression of one file reports, in either form: -c's progress lines and dots, and
// the long form's failures, notes and progress bar.
#pragma once

#include <string>

#include "commands/face.h"
#include "commands/progress_bar.h"
#include "files/status.h"
#include "program/console.h"

namespace ventax::commands {

struct CompressReport {
  program::Console& console;   // failures and the lines that always show
  program::Console& progress;  // -c's progress lines and dots: the console, or nowhere
  // The original's face (-c) prints the original's progress lines and dots on the console; the
  // script face (--compress) prints only failures there, a line per file done unless quiet, and
  // a progress bar on standard error when that is a terminal.
  const Face& face;
  ProgressBar& bar;
  const std::string& source_name;
};

// How the compression of a file ended: ok, or its failure. The message is -c's line without
// its line end; one that comes after -c's progress dots starts with its own "\n". An empty
// message was told already. -c ends through the error exit where `error_exit` says so, as the
// original did there, and the line then has no line end.
struct CompressEnd {
  files::Status status;
  bool error_exit = false;
};

// Tells the message of a failure, after the progress bar is wiped. Without progress dots
// before it, a message of the long form needs no line break before it; it ends its own line
// and, among several files, says which one it is about.
void tell_failure(const CompressReport& report, const CompressEnd& end);

}  // namespace ventax::commands
