/*
 * Routes a LossReport to an error stream, writing each verbose block as it comes and the summary
 * lines at finish. Each write first calls before_writing_, and any failed write clears written_,
 * which finish returns.
 */
#include "commands/loss_summary.h"

#include "text/quote.h"

namespace ventax::commands {

LossSummary::LossSummary(std::ostream& errors, const std::string& file_name, std::string unit,
                         bool verbose, std::function<void()> before_writing)
    : errors_(errors),
      before_writing_(std::move(before_writing)),
      report_(text::escaped(file_name), std::move(unit)) {
  if (verbose) report_.tell_every_loss([this](std::string_view block) { return write(block); });
}

bool LossSummary::write(std::string_view text) {
  if (before_writing_) before_writing_();
  errors_.write(text.data(), static_cast<std::streamsize>(text.size()));
  errors_.flush();
  if (!errors_.good()) written_ = false;
  return errors_.good();
}

bool LossSummary::finish() {
  if (!report_.flush()) written_ = false;
  const std::vector<std::string> lines = report_.summary();
  // With no summary lines nothing more is written, but earlier failed writes still count.
  if (lines.empty()) return written_;
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  write(text);
  return written_;
}

}  // namespace ventax::commands
