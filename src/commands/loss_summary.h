// Where a command's loss report goes: standard error. With --verbose every loss is written as
// it is noted, in large blocks; at the end the summary (a line per kind) follows. Whether every
// line was written is kept: a report that can't be written (standard error full or closed)
// fails the command, so that no loss goes untold.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "delimited/loss_report.h"

namespace ventax::commands {

class LossSummary {
 public:
  // `file_name` as the user named the file the losses are in; `unit` is what is counted
  // ("item"). `before_writing` is called before anything is written (it gives the screen back
  // and wipes a progress bar); it may be empty.
  LossSummary(std::ostream& errors, const std::string& file_name, std::string unit, bool verbose,
              std::function<void()> before_writing = {});

  delimited::LossReport& report() { return report_; }

  // Writes what --verbose still holds and the summary; false when any of the report could not
  // be written.
  bool finish();
  // The summary's lines (for a window).
  std::vector<std::string> lines() const { return report_.summary(); }

 private:
  bool write(std::string_view text);

  std::ostream& errors_;
  std::function<void()> before_writing_;
  delimited::LossReport report_;
  bool written_ = true;
};

}  // namespace ventax::commands
