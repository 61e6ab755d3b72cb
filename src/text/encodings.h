// The encodings stored code page 437 text can be written out in: UTF-8 for today's tools, the
// two 8-bit sets that spreadsheets on Windows use, or the stored bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ventax::text {

enum class Encoding { cp437, utf8, latin1, windows1252 };

// The encoding a user names, in any case: "utf-8" ("utf8"), "cp437" ("ibm437"), "latin1"
// ("latin-1", "iso-8859-1"), "windows-1252" ("cp1252"). Nothing for any other name.
std::optional<Encoding> encoding_named(std::string_view name);

// Every name encoding_named takes, in lower case.
std::vector<std::string_view> encoding_names();

// Appends code page 437 text in `encoding`. Bytes 0 to 127 are ASCII in every encoding and stay
// as they are (line ends and tabs included); bytes 128 to 255 become their character. Returns
// the index of the first byte whose character has no form in the encoding (the text before it
// is appended, nothing from it on), or npos when the whole text was appended.
std::size_t append_encoded(std::string& out, std::string_view cp437, Encoding encoding);

// The character of a byte of an 8-bit encoding (latin1 or windows-1252): bytes 0 to 127 are
// ASCII, Latin-1 bytes are their own code points, and Windows-1252 puts letters and signs at
// 128 to 159; 0 for the five bytes it leaves undefined.
char32_t decode_8bit(std::uint8_t byte, Encoding encoding);

}  // namespace ventax::text
