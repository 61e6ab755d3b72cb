// A progress bar for long work run by hand: one line on standard error, redrawn in place as the
// work goes on and wiped at its end. It shows only when asked for and standard error is a
// terminal, so it never lands in a pipe or a file.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace ventax::commands {

// True when a bar should show: not quiet, and standard error is a terminal.
bool progress_bar_wanted(bool quiet);

class ProgressBar {
 public:
  // A bar on `out`, drawn only when `shown`.
  ProgressBar(std::ostream& out, bool shown) : out_(out), shown_(shown) {}
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() { wipe(); }

  bool shown() const { return shown_; }

  // Starts a stretch of work of `total` units under a label ("LAMPS.TXT: compressing").
  void start(std::string label, std::uint64_t total);
  // Tells how many units are done; the line is redrawn when its percentage changes.
  void update(std::uint64_t done);
  // Wipes the line, so that whatever comes next starts on a clean one.
  void wipe();

 private:
  void draw(int percent);

  std::ostream& out_;
  bool shown_;
  std::string label_;
  std::uint64_t total_ = 0;
  int percent_ = -1;
  std::size_t drawn_width_ = 0;
};

}  // namespace ventax::commands
