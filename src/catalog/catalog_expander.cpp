#include "catalog/catalog_expander.h"

#include <cstring>
#include <string>
#include <vector>

#include "catalog/decoder.h"

namespace ventax::catalog {

namespace {

// Cuts decoded text, given in chunks, into lines. A line inside one chunk is handed over where
// it lies; only a line that spans chunks is gathered in `pending_`.
class LineSplitter {
 public:
  explicit LineSplitter(LineHandler& handler) : handler_(handler) {}

  void feed(const std::uint8_t* data, std::size_t size) {
    const char* next = reinterpret_cast<const char*>(data);
    const char* const end = next + size;
    while (next < end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
      if (lf == nullptr) {
        pending_.append(next, end);
        return;
      }
      const std::size_t length = static_cast<std::size_t>(lf - next) + 1;
      if (pending_.empty()) {
        handler_.line(std::string_view(next, length), true);
      } else {
        pending_.append(next, length);
        handler_.line(pending_, true);
        pending_.clear();
      }
      next += length;
      ++lines_;
      if (++since_mark_ == lines_per_progress_mark) {
        since_mark_ = 0;
        handler_.progress_mark();
      }
    }
  }

  std::uint64_t finish() {
    if (!pending_.empty()) handler_.line(pending_, false);
    return lines_;
  }

 private:
  LineHandler& handler_;
  std::string pending_;
  std::uint64_t lines_ = 0;
  int since_mark_ = 0;
};

}  // namespace

std::uint64_t expand_lines(files::ByteSource& input, LineHandler& handler) {
  LineSplitter splitter(handler);
  decode_blocks(input, [&splitter](std::span<const std::uint8_t> text) {
    splitter.feed(text.data(), text.size());
  });
  return splitter.finish();
}

MarkStep ProgressMarks::next() {
  MarkStep step{false, 0, true};
  if (++column_ > row_width) {
    column_ = 0;
    step.clear_row = true;
  }
  step.column = column_;
  step.visible = column_ < row_width;
  return step;
}

}  // namespace ventax::catalog
