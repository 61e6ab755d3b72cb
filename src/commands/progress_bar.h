// A progress bar for long work run by hand: one line on standard error, redrawn in place as the
// work goes on and wiped at its end. It shows only when asked for and standard error is a
// terminal, so it never lands in a pipe or a file.
//
// The line fits the terminal's width, its last column left free so that it never wraps:
//   "LAMPS.TXT: compressing [##########                    ]  33%"
// On a narrower terminal the bar shrinks from 30 cells to 10, then the label is cut (ending in
// "...", or left out when fewer than 4 of its columns would show). The smallest line is the
// 10-cell bar and the percentage alone, "[###       ]  33%", 17 columns: a terminal narrower
// than 18 columns gets no bar at all. The width is asked at every drawing, so a resize counts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "files/byte_stream.h"

namespace ventax::commands {

// True when a bar should show: not quiet, and standard error is a terminal.
bool progress_bar_wanted(bool quiet);

class ProgressBar {
 public:
  // A bar on `out`, drawn only when `shown`, fitting `columns` (0: the width of the terminal on
  // standard error, 80 when it cannot tell).
  ProgressBar(std::ostream& out, bool shown, int columns = 0)
      : out_(out), shown_(shown), columns_(columns) {}
  // A bar on standard error for one stretch of work, shown when progress_bar_wanted(quiet).
  ProgressBar(std::string label, std::uint64_t total, bool quiet);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() { wipe(); }

  bool shown() const { return shown_; }

  // Starts a stretch of work of `total` units under a label ("LAMPS.TXT: compressing"), shown
  // with its control characters escaped (text/quote.h): a file name in it redraws nothing.
  void start(std::string label, std::uint64_t total);
  // Tells how many units are done; the line is redrawn when its percentage changes.
  void update(std::uint64_t done);
  // Wipes the line, so that whatever comes next starts on a clean one.
  void wipe();

 private:
  void draw(int percent);
  int columns() const;

  std::ostream& out_;
  bool shown_;
  int columns_;
  std::string label_;
  std::uint64_t total_ = 0;
  int percent_ = -1;
  std::size_t drawn_width_ = 0;
};

// A file read through a progress bar: each read tells the bar how far the reading has come.
class ProgressSource final : public files::ByteSource {
 public:
  ProgressSource(files::ByteSource& file, ProgressBar& bar) : file_(file), bar_(bar) {}
  std::size_t read(std::span<std::uint8_t> buffer) override {
    const std::size_t count = file_.read(buffer);
    done_ += count;
    bar_.update(done_);
    return count;
  }

 private:
  files::ByteSource& file_;
  ProgressBar& bar_;
  std::uint64_t done_ = 0;
};

}  // namespace ventax::commands
