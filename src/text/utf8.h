// UTF-8 as people's terminals, arguments and file names use it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ventax::text {

// The character encoded at the start of `text` and the number of bytes it takes, or nothing
// when the bytes there are not a well-formed UTF-8 character (overlong forms, surrogates and
// values past U+10FFFF included).
struct Utf8Character {
  char32_t character;
  std::size_t length;
};
std::optional<Utf8Character> decode_utf8(std::string_view text);

}  // namespace ventax::text
