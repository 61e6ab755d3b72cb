/*
 * LineSplitter cuts each block that decode_blocks hands over into line parts at LF bytes, and
 * expand_lines joins the two, then has finish() end a last line left open. Stopping is sticky:
 * once any handler call answers stop, feed returns false and no further call reaches the handler.
 * ProgressMarks stands apart and only keeps the mark row's column between calls.
 */
#include "catalog/catalog_expander.h"

#include <cstring>
#include <vector>

#include "catalog/decoder.h"

namespace ventax::catalog {

namespace {

// Cuts decoded text, given in chunks, into line parts where it lies; nothing is copied.
class LineSplitter {
 public:
  explicit LineSplitter(LineHandler& handler) : handler_(handler) {}

  // Hands the chunk over; false once the handler said stop.
  bool feed(const std::uint8_t* data, std::size_t size) {
    const char* next = reinterpret_cast<const char*>(data);
    const char* const end = next + size;
    // memchr finds the next LF. Without one, the rest of the block is part of a line that goes on
    // in the next block, so line_open_ is left set for finish().
    while (next < end && !stopped_) {
      const auto* lf =
          static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
      if (lf == nullptr) {
        line_open_ = true;
        answer(handler_.line_part(std::string_view(next, static_cast<std::size_t>(end - next))));
        break;
      }
      const std::size_t length = static_cast<std::size_t>(lf - next) + 1;
      line_open_ = false;
      next += length;
      // lf + 1 - length is the old `next`. For example, with the LF at offset 4, length is 5 and
      // the part is bytes 0 to 4 with its LF.
      if (!answer(handler_.line_part(std::string_view(lf + 1 - length, length)))) break;
      ++lines_;
      if (!answer(handler_.line_end(true))) break;
      // Only complete lines count toward a mark. Its answer needs no break, because stopped_ ends
      // the loop.
      if (++since_mark_ == lines_per_progress_mark) {
        since_mark_ = 0;
        answer(handler_.progress_mark());
      }
    }
    return !stopped_;
  }

  std::uint64_t finish() {
    // An open last line is ended as incomplete and, as it has no LF, is not added to lines_.
    if (line_open_ && !stopped_) handler_.line_end(false);
    return lines_;
  }

 private:
  bool answer(Flow flow) {
    if (flow == Flow::stop) stopped_ = true;
    return !stopped_;
  }

  LineHandler& handler_;
  std::uint64_t lines_ = 0;
  int since_mark_ = 0;
  bool line_open_ = false;
  bool stopped_ = false;
};

}  // namespace

std::uint64_t expand_lines(files::ByteSource& input, LineHandler& handler) {
  LineSplitter splitter(handler);
  decode_blocks(input, [&splitter](std::span<const std::uint8_t> text) {
    return splitter.feed(text.data(), text.size());
  });
  return splitter.finish();
}

// Traced: the column starts at 0, so the first call gives 1 and the 37th gives 37, which is not
// visible. The 38th call passes 37, so it clears the row and gives visible column 0.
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
