#include "catalog/catalog_expander.h"

#include <cstring>
#include <vector>

#include "catalog/lzss_format.h"

namespace ventax::catalog {

namespace {

constexpr std::size_t output_buffer_size = 64 * 1024;

// Cuts decoded text, given in chunks, into line parts where it lies; nothing is copied.
class LineSplitter {
 public:
  explicit LineSplitter(LineHandler& handler) : handler_(handler) {}

  // Hands the chunk over; false once the handler said stop.
  bool feed(const std::uint8_t* data, std::size_t size) {
    const char* next = reinterpret_cast<const char*>(data);
    const char* const end = next + size;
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
      if (!answer(handler_.line_part(std::string_view(lf + 1 - length, length)))) break;
      ++lines_;
      if (!answer(handler_.line_end(true))) break;
      if (++since_mark_ == lines_per_progress_mark) {
        since_mark_ = 0;
        answer(handler_.progress_mark());
      }
    }
    return !stopped_;
  }

  std::uint64_t finish() {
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

// Decodes the compressed stream into one linear window: the 4096 bytes before the write point
// are always the ring's contents in the order they were written, so a match is a copy from a
// fixed distance back, and whole chunks of text go to the line splitter without a second copy.
// Input is taken a buffer at a time; a whole group (at most 17 bytes) is decoded without
// checking for the end of the input unless fewer bytes than that remain.
class WindowDecoder {
 public:
  WindowDecoder(files::ByteSource& input, LineSplitter& splitter)
      : input_(input),
        splitter_(splitter),
        in_(input_buffer_size),
        window_(N + output_buffer_size + group_text_max) {
    // Before any text, the byte d places back from the write point is the starting ring's
    // byte at initial_ring_position - d: spaces, except the 18 positions from 4078 on (zero).
    for (unsigned d = 1; d <= N; ++d) {
      const unsigned position = (initial_ring_position - d) & ring_mask;
      window_[N - d] = position < initial_ring_position ? ring_fill : 0;
    }
  }

  void run() {
    out_ = N;
    for (;;) {
      if (in_end_ - in_next_ < group_size_max && !source_ended_) refill();
      if (in_end_ - in_next_ >= group_size_max) {
        decode_whole_group();
      } else if (!decode_last_groups()) {
        break;
      }
      if (out_ >= N + output_buffer_size && !flush()) return;
    }
    flush();
  }

 private:
  static constexpr std::size_t input_buffer_size = 64 * 1024;
  static constexpr std::ptrdiff_t group_size_max = 17;  // flag byte and eight matches
  static constexpr std::size_t group_text_max = 8 * F;  // text of one group, at most

  void refill() {
    const std::size_t left = static_cast<std::size_t>(in_end_ - in_next_);
    std::memmove(in_.data(), in_.data() + in_next_, left);
    in_next_ = 0;
    in_end_ = static_cast<std::ptrdiff_t>(left);
    while (in_end_ < static_cast<std::ptrdiff_t>(in_.size())) {
      const std::size_t got =
          input_.read(std::span(in_).subspan(static_cast<std::size_t>(in_end_)));
      if (got == 0) {
        source_ended_ = true;
        return;
      }
      in_end_ += static_cast<std::ptrdiff_t>(got);
    }
  }

  void copy_match(unsigned b0, unsigned b1) {
    const unsigned position = b0 | ((b1 & 0xF0u) << 4);
    const unsigned count = (b1 & 0x0Fu) + THRESHOLD + 1;
    const std::size_t distance = ((r_ - position - 1) & ring_mask) + 1;
    std::uint8_t* to = window_.data() + out_;
    const std::uint8_t* from = to - distance;
    if (distance >= count) {
      std::memcpy(to, from, count);
    } else {
      for (unsigned k = 0; k < count; ++k) to[k] = from[k];  // reads what it writes
    }
    out_ += count;
    r_ = (r_ + count) & ring_mask;
  }

  void literal(std::uint8_t c) {
    window_[out_++] = c;
    r_ = (r_ + 1) & ring_mask;
  }

  void decode_whole_group() {
    const std::uint8_t* in = in_.data() + in_next_;
    unsigned flags = *in++;
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if (flags & 1) {
        literal(*in++);
      } else {
        copy_match(in[0], in[1]);
        in += 2;
      }
    }
    in_next_ = in - in_.data();
  }

  // The groups in the last few bytes of the input, which may end anywhere. Returns false once
  // the input is used up.
  bool decode_last_groups() {
    auto next = [this]() -> int {
      return in_next_ < in_end_ ? in_[static_cast<std::size_t>(in_next_++)] : -1;
    };
    const int flag_byte = next();
    if (flag_byte < 0) return false;
    for (unsigned flags = static_cast<unsigned>(flag_byte), item = 0; item < 8;
         ++item, flags >>= 1) {
      if (flags & 1) {
        const int c = next();
        if (c < 0) return false;
        literal(static_cast<std::uint8_t>(c));
      } else {
        const int b0 = next();
        const int b1 = next();
        if (b1 < 0) return false;
        copy_match(static_cast<unsigned>(b0), static_cast<unsigned>(b1));
      }
    }
    return true;
  }

  // Hands the text decoded since the last flush to the splitter and keeps the last N bytes.
  // False once the handler said stop.
  bool flush() {
    const bool go_on = splitter_.feed(window_.data() + N, out_ - N);
    std::memmove(window_.data(), window_.data() + out_ - N, N);
    out_ = N;
    return go_on;
  }

  files::ByteSource& input_;
  LineSplitter& splitter_;
  std::vector<std::uint8_t> in_;
  std::ptrdiff_t in_next_ = 0;
  std::ptrdiff_t in_end_ = 0;
  bool source_ended_ = false;
  std::vector<std::uint8_t> window_;
  std::size_t out_ = N;
  unsigned r_ = initial_ring_position;
};

}  // namespace

std::uint64_t expand_lines(files::ByteSource& input, LineHandler& handler) {
  LineSplitter splitter(handler);
  WindowDecoder(input, splitter).run();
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
