#include "commands/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <ostream>

#include "text/quote.h"

namespace ventax::commands {

namespace {

constexpr int widest_bar = 30;
constexpr int narrowest_bar = 10;
constexpr int fixed_columns = 7;   // "[", "] " and "100%"
constexpr int shortest_label = 4;  // "L..." and the space after it: fewer is left out
constexpr const char* cut_mark = "...";

// Columns a text takes: its characters, UTF-8 continuation bytes not counted.
int columns_of(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The text's first `columns` characters.
std::string first_columns(std::string_view text, int columns) {
  std::size_t end = 0;
  for (int taken = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && taken++ == columns) break;
  }
  return std::string(text.substr(0, end));
}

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

int ProgressBar::columns() const {
  if (columns_ > 0) return columns_;
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void ProgressBar::draw(int percent) {
  percent_ = percent;
  // The last column stays free: a line that fills it wraps on some terminals.
  const int room = columns() - 1;
  // After a resize the line drawn before may be wider than the room: blank what shows of it.
  const auto blank = std::min(drawn_width_, static_cast<std::size_t>(std::max(room, 0)));
  if (drawn_width_ > 0 && (drawn_width_ > blank || room < fixed_columns + narrowest_bar)) {
    out_ << '\r' << std::string(blank, ' ') << '\r';
    drawn_width_ = 0;
  }
  if (room < fixed_columns + narrowest_bar) {
    out_ << std::flush;
    return;
  }
  std::string label = label_;
  int label_columns = label.empty() ? 0 : columns_of(label) + 1;
  const int cells = std::clamp(room - fixed_columns - label_columns, narrowest_bar, widest_bar);
  const int label_room = room - fixed_columns - cells;
  if (label_columns > label_room) {
    label.clear();
    if (label_room >= shortest_label + 1) {
      label = first_columns(label_, label_room - 1 - 3);
      label.append(cut_mark);
    }
    label_columns = label.empty() ? 0 : columns_of(label) + 1;
  }
  const int filled = percent * cells / 100;
  std::string line = "\r";
  if (!label.empty()) line.append(label).append(1, ' ');
  line.append(1, '[');
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(cells - filled), ' ');
  line.append("] ");
  if (percent < 100) line += ' ';
  if (percent < 10) line += ' ';
  line += std::to_string(percent) + "%";
  const std::size_t width = static_cast<std::size_t>(label_columns + fixed_columns + cells);
  // A longer line drawn before (the label's cut changed) is blanked first.
  if (drawn_width_ > width) out_ << '\r' << std::string(drawn_width_, ' ');
  drawn_width_ = width;
  out_ << line << std::flush;
}

void ProgressBar::wipe() {
  if (!shown_ || drawn_width_ == 0) return;
  out_ << '\r' << std::string(drawn_width_, ' ') << '\r' << std::flush;
  drawn_width_ = 0;
}

}  // namespace ventax::commands
