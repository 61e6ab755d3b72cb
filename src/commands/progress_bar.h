// A progress bar for long work run by hand: one line on standard error, redrawn in place as the
// work goes on and wiped at its end. It shows only when asked for and standard error is a
// terminal, so it never lands in a pipe or a file.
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
  // A bar on `out`, drawn only when `shown`.
  ProgressBar(std::ostream& out, bool shown) : out_(out), shown_(shown) {}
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

  std::ostream& out_;
  bool shown_;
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
