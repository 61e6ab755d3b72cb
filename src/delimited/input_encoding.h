// How the import takes its input's bytes. Catalog text is code page 437; today's spreadsheets
// write UTF-8, often behind a byte-order mark, or Windows-1252 and Latin-1. A UTF-8 byte-order
// mark (EF BB BF) at the very start is skipped, whatever follows. Characters outside ASCII
// become their code page 437 byte 128 to 255, or '?' when the code page has none.
//
// Unless the user names the encoding, the input is taken as UTF-8 for as long as it is valid
// UTF-8; at the first byte that is not, it is code page 437 from its start (the reader then
// asks its caller to read again when it had already translated characters). So the input is
// read once, in one pass, unless it mixes the two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "files/byte_stream.h"
#include "text/encodings.h"

namespace ventax::delimited {

// The encodings a delimited file can come in are the ones text knows.
using Charset = text::Encoding;

struct InputEncoding {
  std::size_t bom_length = 0;  // 3 when the input starts with a byte-order mark, else 0
  Charset charset = Charset::cp437;
  // The charset is UTF-8 only as far as the input is valid UTF-8 (no --encoding was given).
  bool guessed = false;
};

// The charset of an --encoding= value: utf-8, cp437, latin1 or windows-1252, in any case (also
// utf8, latin-1, iso-8859-1, cp1252); nothing for any other.
std::optional<Charset> charset_named(std::string_view name);

// Reads the first bytes of the source for a byte-order mark. Without a charset asked for, the
// input is guessed to be UTF-8. The caller moves back to the start.
InputEncoding start_input(files::ByteSource& source, std::optional<Charset> asked = std::nullopt);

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
