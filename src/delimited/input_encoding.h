// How the import takes its input's bytes. Catalog text is code page 437; today's spreadsheets
// write UTF-8, often behind a byte-order mark, or Windows-1252 and Latin-1. A UTF-8 byte-order
// mark (EF BB BF) at the very start is skipped, whatever follows. Characters outside ASCII
// become their code page 437 byte 128 to 255, or '?' when the code page has none.
//
// Unless the user names the encoding, the input is taken as UTF-8 for as long as it is valid
// UTF-8; at the first byte that is not, it is the fallback charset (code page 437 for the classic
// reader, Windows-1252 for the standard one) from its start (the reader then asks its caller to
// read again when it had already translated characters). So the input is read once, in one
// pass, unless it mixes the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/byte_stream.h"
#include "text/cp437.h"
#include "text/encodings.h"
#include "text/utf8.h"

namespace ventax::delimited {

// The encodings a delimited file can come in are the ones text knows.
using Charset = text::Encoding;

struct InputEncoding {
  std::size_t bom_length = 0;  // 3 when the input starts with a byte-order mark, else 0
  Charset charset = Charset::cp437;
  // The charset is UTF-8 only as far as the input is valid UTF-8 (no --encoding was given);
  // after that, the input is read in the fallback charset.
  bool guessed = false;
  Charset fallback = Charset::cp437;
};

// The charset of an --encoding= value: utf-8, cp437, latin1 or windows-1252, in any case (also
// utf8, latin-1, iso-8859-1, cp1252); nothing for any other.
std::optional<Charset> charset_named(std::string_view name);

// Reads the first bytes of the source for a byte-order mark. Without a charset asked for, the
// input is guessed to be UTF-8, and else `fallback`. The caller moves back to the start.
InputEncoding start_input(files::ByteSource& source, std::optional<Charset> asked = std::nullopt,
                          Charset fallback = Charset::cp437);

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
