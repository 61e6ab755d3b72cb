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
#include <string_view>

#include "files/byte_stream.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace ventax::delimited {

struct InputEncoding {
  std::size_t bom_length = 0;  // 3 when the input starts with a byte-order mark, else 0
  bool utf8 = false;           // translate UTF-8 characters into code page 437
  std::uint64_t replaced = 0;  // with utf8: characters of the input that become '?'
};

// Reads the source to its end (in chunks, with one buffer) and decides how to take it.
// The source is left at its end; the caller moves back to the start.
InputEncoding examine_input(files::ByteSource& source);

// The record reader's names for the codec in text/: the code page 437 byte (128 to 255) of a
// character outside ASCII, or nothing when the code page has none (the pictures of the control
// bytes count as none: the text clean-up would end a text at them); the length of the UTF-8
// sequence a lead byte starts; the character of a whole sequence of that length, or nothing
// when it is malformed, overlong, a surrogate or beyond U+10FFFF.
inline std::optional<std::uint8_t> cp437_kept_byte(char32_t character) {
  if (character < 0x80) return std::nullopt;
  return text::unicode_to_cp437(character, text::Cp437Bytes::text);
}
using text::utf8_sequence_length;
inline std::optional<char32_t> decode_utf8_sequence(const std::uint8_t* bytes, std::size_t length) {
  std::optional<text::Utf8Character> decoded =
      text::decode_utf8(std::string_view(reinterpret_cast<const char*>(bytes), length));
  if (!decoded || decoded->length != length) return std::nullopt;
  return decoded->character;
}

}  // namespace ventax::delimited
