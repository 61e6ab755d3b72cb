#include "commands/progress_bar.h"

#include <unistd.h>

namespace ventax::commands {

namespace {

using std::chrono::milliseconds;

// Work shorter than this shows no bar; a drawn bar changes at most this often.
constexpr milliseconds quiet_start(400);
constexpr milliseconds redraw_interval(100);
constexpr int bar_width = 40;

void write_error(const std::string& text) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const ssize_t count = ::write(STDERR_FILENO, data, size);
    if (count <= 0) return;  // a bar is not worth a failure of its own
    data += count;
    size -= static_cast<std::size_t>(count);
  }
}

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

}  // namespace

ProgressBar::ProgressBar(std::string label, std::uint64_t total, bool wanted)
    : label_(std::move(label)),
      total_(total),
      enabled_(wanted && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      last_draw_(start_) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::update(std::uint64_t done) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < quiet_start) return;
  if (drawn_ && now - last_draw_ < redraw_interval) return;
  last_draw_ = now;
  draw(done);
}

void ProgressBar::draw(std::uint64_t done) {
  std::string line = "\r" + label_ + " ";
  if (total_ > 0) {
    const std::uint64_t shown = done < total_ ? done : total_;
    const int filled = static_cast<int>(shown * bar_width / total_);
    line += '[';
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(bar_width - filled), ' ');
    line += "] " + std::to_string(shown * 100 / total_) + "%";
  } else {
    line += megabytes(done);
  }
  line += "\x1b[K";  // the rest of the line, from an earlier, longer drawing
  write_error(line);
  drawn_ = true;
}

void ProgressBar::clear() {
  if (!drawn_) return;
  write_error("\r\x1b[K");
  drawn_ = false;
}

}  // namespace ventax::commands
