// How the import takes its input's bytes. Catalog text is code page 437; today's spreadsheets
// write UTF-8, often behind a byte-order mark. A first pass over the whole input decides:
// - a UTF-8 byte-order mark (EF BB BF) at the very start is skipped, whatever follows;
// - input that is valid UTF-8 and holds characters outside ASCII is translated, each character
//   to its code page 437 byte 128 to 255, or to '?' when the code page has no such byte;
// - any other input is taken byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "files/byte_stream.h"

namespace ventax::delimited {

struct InputEncoding {
  std::size_t bom_length = 0;  // 3 when the input starts with a byte-order mark, else 0
  bool utf8 = false;           // translate UTF-8 characters into code page 437
  std::uint64_t replaced = 0;  // with utf8: characters of the input that become '?'
};

// Reads the source to its end (in chunks, with one buffer) and decides how to take it.
// The source is left at its end; the caller moves back to the start.
InputEncoding examine_input(files::ByteSource& source);

// The code page 437 byte (128 to 255) of a character outside ASCII, or nothing when the code
// page has none. Characters the code page draws with a control byte (the smiley, the bullet,
// the house...) count as having none: the text clean-up would end a text at them.
std::optional<std::uint8_t> cp437_kept_byte(char32_t character);

// The length of the UTF-8 sequence that a lead byte 128 to 255 starts (2 to 4), or 0 when
// the byte can't start one.
inline std::size_t utf8_sequence_length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence of utf8_sequence_length(bytes[0]) bytes at bytes (all present);
// nothing when it is malformed, overlong, a surrogate or beyond U+10FFFF.
std::optional<char32_t> decode_utf8_sequence(const std::uint8_t* bytes, std::size_t length);

}  // namespace ventax::delimited
