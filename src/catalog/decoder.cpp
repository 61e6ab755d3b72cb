#include "catalog/decoder.h"

#include <cstring>

namespace ventax::catalog {

namespace {

constexpr std::size_t output_buffer_size = 64 * 1024;
constexpr std::size_t input_buffer_size = 64 * 1024;

// Decodes the compressed stream into one linear window: the N bytes before the write point
// are always the ring's contents in the order they were written, so a match is a copy from a
// fixed distance back, and whole pieces of text go to the caller without a second copy.
// Input is taken a buffer at a time; a whole group (at most 17 bytes) is decoded without
// checking for the end of the input unless fewer bytes than that remain.
class WindowDecoder {
 public:
  WindowDecoder(files::ByteSource& input,
                const std::function<bool(std::span<const std::uint8_t>)>& text)
      : input_(input),
        text_(text),
        in_(input_buffer_size),
        window_(N + output_buffer_size + group_text_max + copy_slack) {
    // Before any text, the byte d places back from the write point is the starting ring's
    // byte at initial_ring_position - d: spaces, except the 18 positions from 4078 on (zero).
    for (unsigned d = 1; d <= N; ++d) {
      const unsigned position = (initial_ring_position - d) & ring_mask;
      window_[N - d] = position < initial_ring_position ? ring_fill : 0;
    }
  }

  void run() {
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
  static constexpr std::ptrdiff_t group_size_max = 17;  // flag byte and eight matches
  static constexpr std::size_t group_text_max = 8 * F;  // text of one group, at most
  // A match may write up to this many bytes past its end; what lies there is written again
  // before anything reads it.
  static constexpr std::size_t copy_slack = 8;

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

  // The ring position that the next byte of text is written at.
  unsigned ring_position() const { return static_cast<unsigned>(out_ + ring_base_) & ring_mask; }

  void copy_match(unsigned b0, unsigned b1) {
    const unsigned position = b0 | ((b1 & 0xF0u) << 4);
    const unsigned count = (b1 & 0x0Fu) + THRESHOLD + 1;
    const std::size_t distance = ((ring_position() - position - 1) & ring_mask) + 1;
    std::uint8_t* to = window_.data() + out_;
    const std::uint8_t* from = to - distance;
    if (distance >= F) {
      // The longest match in one fixed copy: the source ends before the write point, and the
      // bytes past `count` are written again before they are read.
      std::memcpy(to, from, F);
    } else if (distance >= 8) {
      // Eight bytes at a time, each block read from text already written.
      for (unsigned k = 0; k < count; k += 8) std::memcpy(to + k, from + k, 8);
    } else if (distance == 1) {
      std::memset(to, *from, count);
    } else {
      for (unsigned k = 0; k < count; ++k) to[k] = from[k];  // reads what it writes
    }
    out_ += count;
  }

  void literal(std::uint8_t c) { window_[out_++] = c; }

  void decode_whole_group() {
    const std::uint8_t* in = in_.data() + in_next_;
    unsigned flags = *in++;
    if (flags == 0xFF) {
      std::memcpy(window_.data() + out_, in, 8);
      out_ += 8;
      in_next_ += 9;
      return;
    }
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

  // Hands over the text decoded since the last flush and keeps the last N bytes. False once
  // the receiver said stop.
  bool flush() {
    const bool go_on =
        out_ == N || text_(std::span<const std::uint8_t>(window_.data() + N, out_ - N));
    std::memmove(window_.data(), window_.data() + out_ - N, N);
    ring_base_ += out_ - N;
    out_ = N;
    return go_on;
  }

  files::ByteSource& input_;
  const std::function<bool(std::span<const std::uint8_t>)>& text_;
  std::vector<std::uint8_t> in_;
  std::ptrdiff_t in_next_ = 0;
  std::ptrdiff_t in_end_ = 0;
  bool source_ended_ = false;
  std::vector<std::uint8_t> window_;
  std::size_t out_ = N;
  // ring_position() is (out_ + ring_base_) modulo N; out_ starts at N, so the first byte goes
  // to initial_ring_position.
  std::size_t ring_base_ = initial_ring_position;
};

}  // namespace

void decode_blocks(files::ByteSource& input,
                   const std::function<bool(std::span<const std::uint8_t>)>& text) {
  WindowDecoder(input, text).run();
}

std::vector<std::uint8_t> decode_bytes(std::span<const std::uint8_t> compressed) {
  std::vector<std::uint8_t> text;
  text.reserve(compressed.size() * 2);
  files::SpanSource input(compressed);
  decode_blocks(input, [&text](std::span<const std::uint8_t> piece) {
    text.insert(text.end(), piece.begin(), piece.end());
    return true;
  });
  return text;
}

}  // namespace ventax::catalog
