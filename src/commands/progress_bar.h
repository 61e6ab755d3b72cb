// A progress bar for long work run from a shell: one line on standard error, redrawn in place,
// only when standard error is a terminal (never into a pipe or a file) and only once the work
// has taken longer than a moment. Cleared when the work ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "files/file_system.h"

namespace ventax::commands {

class ProgressBar {
 public:
  // `total`: the amount the work comes to (0 when unknown: the bar then shows the amount done).
  // Nothing is ever drawn unless `wanted` and standard error is a terminal.
  ProgressBar(std::string label, std::uint64_t total, bool wanted);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The work has come to `done`; cheap to call often.
  void update(std::uint64_t done);
  // Removes the bar from the screen (before a message, and at the end).
  void clear();

 private:
  void draw(std::uint64_t done);

  std::string label_;
  std::uint64_t total_;
  bool enabled_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_;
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
