#include "commands/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <ostream>

#include "text/quote.h"

namespace ventax::commands {

namespace {

constexpr int bar_cells = 30;

}  // namespace

bool progress_bar_wanted(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) != 0; }

ProgressBar::ProgressBar(std::string label, std::uint64_t total, bool quiet)
    : ProgressBar(std::cerr, progress_bar_wanted(quiet)) {
  start(std::move(label), total);
}

void ProgressBar::start(std::string label, std::uint64_t total) {
  label_ = text::escaped(label);
  total_ = total;
  percent_ = -1;
  update(0);
}

void ProgressBar::update(std::uint64_t done) {
  if (!shown_) return;
  const std::uint64_t capped = std::min(done, total_);
  const int percent = total_ == 0 ? 100 : static_cast<int>(capped * 100 / total_);
  if (percent != percent_) draw(percent);
}

void ProgressBar::draw(int percent) {
  percent_ = percent;
  const int filled = percent * bar_cells / 100;
  std::string line = "\r" + label_ + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(bar_cells - filled), ' ') + "] ";
  if (percent < 100) line += ' ';
  if (percent < 10) line += ' ';
  line += std::to_string(percent) + "%";
  drawn_width_ = line.size() - 1;
  out_ << line << std::flush;
}

void ProgressBar::wipe() {
  if (!shown_ || drawn_width_ == 0) return;
  out_ << '\r' << std::string(drawn_width_, ' ') << '\r' << std::flush;
  drawn_width_ = 0;
}

}  // namespace ventax::commands
