// The compressed catalog decoder. It hands each byte of text, in order, to a function of the
// caller (`emit(std::uint8_t)`), so that a caller can store the text wherever it wants (the
// catalog expander fills its line store line by line) without an intermediate buffer.
//
// Decoding stops cleanly wherever the input ends: after a flag byte, inside a group, or between
// the two bytes of a match; what was emitted before stays emitted. Every input is valid: match
// positions are 12 bits and wrap in the 4096-byte ring, so no input can make the decoder read
// or write outside its own storage. Work is constant per byte of text, memory is the ring
// (4 KB) plus the reader's one input buffer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "catalog/lzss_format.h"
#include "files/byte_reader.h"
#include "files/byte_stream.h"

namespace ventax::catalog {

namespace detail {

// The decoding loop over any byte supplier: next_byte() returns 0..255, or a negative value at
// the end of the input.
template <typename NextByte, typename Emit>
void decode_from(NextByte&& next_byte, Emit&& emit) {
  std::array<std::uint8_t, N> ring{};
  std::fill(ring.begin(), ring.begin() + initial_ring_position, ring_fill);
  unsigned r = initial_ring_position;
  auto put = [&](std::uint8_t c) {
    emit(c);
    ring[r] = c;
    r = (r + 1) & ring_mask;
  };
  // The flag byte sits in the low eight bits; the high eight bits are ones, so that bit 8
  // drops to zero exactly when the eight items of a group have been used.
  unsigned flags = 0;
  for (;;) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      const int flag_byte = next_byte();
      if (flag_byte < 0) return;
      flags = 0xFF00u | static_cast<unsigned>(flag_byte);
    }
    if (flags & 1) {
      const int c = next_byte();
      if (c < 0) return;
      put(static_cast<std::uint8_t>(c));
    } else {
      const int b0 = next_byte();
      if (b0 < 0) return;
      const int b1 = next_byte();
      if (b1 < 0) return;
      const unsigned position = static_cast<unsigned>(b0) | (static_cast<unsigned>(b1 & 0xF0) << 4);
      const unsigned count = static_cast<unsigned>(b1 & 0x0F) + THRESHOLD + 1;
      for (unsigned k = 0; k < count; ++k) put(ring[(position + k) & ring_mask]);
    }
  }
}

}  // namespace detail

// Decodes the whole of `input`, calling emit(byte) for each byte of text.
template <typename Emit>
void decode(files::ByteSource& input, Emit&& emit) {
  files::ByteReader reader(input);
  detail::decode_from([&reader] { return reader.next(); }, emit);
}

// Decodes `input` and hands its text to `text` in order, in pieces of up to 64 KB (none
// empty), until the input ends or `text` returns false. The fast form for whole catalogs: same
// text as decode(), memory fixed at the ring's history, one input buffer and one output buffer.
void decode_blocks(files::ByteSource& input,
                   const std::function<bool(std::span<const std::uint8_t>)>& text);

// The text that `compressed` stands for.
std::vector<std::uint8_t> decode_bytes(std::span<const std::uint8_t> compressed);

}  // namespace ventax::catalog
