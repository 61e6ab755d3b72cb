// The constants of the compressed catalog format, shared by the encoder and the decoder.
//
// A compressed catalog is a stream of groups: one flag byte, then up to eight items. Bit 0 of
// the flag byte describes the first item, bit 7 the last. A set bit is a literal (one byte of
// text); a clear bit is a match of two bytes b0 b1 that copies (b1 & 0x0F) + THRESHOLD + 1
// bytes from the absolute ring position b0 | (b1 & 0xF0) << 4. Both sides keep the same ring of
// N bytes: it starts as N - F spaces with the write position at initial_ring_position, and
// every byte of text is stored at the write position, which then moves on modulo N.
#pragma once

#include <cstdint>

namespace ventax::catalog {

inline constexpr unsigned N = 4096;       // ring size; positions are 12 bits
inline constexpr unsigned F = 18;         // longest match
inline constexpr unsigned THRESHOLD = 2;  // a match is longer than this
inline constexpr unsigned NIL = N;        // "no node" in the encoder's trees
inline constexpr unsigned ring_mask = N - 1;
inline constexpr unsigned initial_ring_position = N - F;  // 4078
inline constexpr std::uint8_t ring_fill = ' ';            // what the ring holds at the start

}  // namespace ventax::catalog
